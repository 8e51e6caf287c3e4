// Anomalies::RainbowFlavourAP: the live-stream chart. The play interface slides away; a crowd
// cheers and jumps once per note time; viewer comments in every language the game speaks (the
// player's nickname woven in) scroll across the screen; a viewer counter climbs 200,000 a minute
// and a bloom pulses with the song. It always runs, sets no modifier rule, forbids pausing and
// leaves the end of the play to the result screen.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <algorithm>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Bloom;
class CanvasGroup;
class Image;
class Label;
class PostProcessVolume;
}

namespace Anomalies {

// Moves a comment from its place to x = ToX at the same height over Seconds, then returns it to
// its pool.
class LiveCommentMotion final : public Engine::Behaviour {
public:
    float FromX = 0, ToX = 0, Y = 0, Seconds = 7;
    void Restart();

protected:
    void Update() override;

private:
    float elapsed_ = 0;
};

class RainbowFlavourAP final : public IAnomaliesProvider {
public:
    enum class Effect : std::int32_t { Comment = 0, KissEmoji = 1 };
    static constexpr const char* CommentTemplate = "resources:///Anomalies/LiveComment";
    static constexpr const char* KissTemplate = "resources:///Anomalies/EmojiKiss";

    // The comment lines: every language's "fool2025.live.comments" joined, rendered with the
    // nickname as "name", split at line feeds. The nickname is escaped for the labels' style tags.
    static std::vector<std::string> GetAllComments(const std::string& nickname);
    // The lines of the joined text rendered as a template ("{name}" the escaped nickname, other
    // placeholders entries), empty lines kept.
    static std::vector<std::string> RenderComments(const std::string& joined, const std::string& nickname);
    // The viewer line's number for a song time and four random digits (1000..9999).
    static std::string ViewerNumber(float songTime, float randomDigits);
    // The bloom intensity for a song sample (10 + max(0, 20 × sample)).
    static float BloomOf(float sample) { return 10 + std::max(0.0f, 20 * sample); }
    // The colour of a comment by its index 0..4 (alpha 0.4).
    static Engine::Color CommentColour(int index);

    Engine::CanvasGroup* CanvasGroup = nullptr;
    Engine::PostProcessVolume* Volume = nullptr;
    Engine::Bloom* Bloom = nullptr;
    Engine::Image* Crowd = nullptr;
    Engine::Animator* CrowdAnimator = nullptr;
    Engine::Label* People = nullptr;
    float lstSndPlayTime = -1e9f;
    float tick = 0;
    std::vector<std::string> comments;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override { return none_; }
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override { return none_; }
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return true; }
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override;
    bool IsImmerseModeEnabled() override { return true; }
    // The overlay hidden, the bloom volume at 0.01, and the cheers listening again (a retry's chart
    // load forgets every listener).
    void Reset() override;
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

    // One cheer for a note, at most one per note time.
    void Cheer(float noteTime);
    // The per-frame stream step at a song time after deltaTime seconds.
    void StreamStep(float songTime, float deltaTime);

private:
    void Subscribe();
    void RequestComment();
    std::vector<Modifiers::Modifier> none_;
    std::mt19937 random_{std::random_device{}()};
    // The cheer listener of this play; a listener of an earlier load no longer answers.
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
    bool commentPool_ = false, kissPool_ = false;
};

} // namespace Anomalies
