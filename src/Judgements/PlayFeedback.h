// Judgements::PlayFeedback: the answer to every judgement: hit effects, the early/late ball and hit sounds by set.
#pragma once

#include "src/GamePlay/HitObject.h"

#include <array>
#include <functional>
#include <span>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Audio {
class SndPlayer;
}

namespace Judgements {

// Pool keys of hit effects.
enum class HitEffects : std::int32_t {
    FracturePass = 0,
    FractureExplode = 1,
    EmptyHit = 2,
    UIHit = 3,
    ExactSparkle = 4,
    ExactHold = 5,
    PerfectSparkle = 6,
    PerfectHold = 7,
    GreatSparkle = 8,
    GreatHold = 9,
    BadSparkle = 10,
    BadHold = 11,
    CustomSparkle = 12,
    CustomHold = 13,
    GoodSparkle = 14,
    GoodHold = 15,
};

// The two sounds of a hit-sound set: taps, holds and fractures play Hit, drags Drag.
struct HitSoundSet {
    std::string_view Hit;
    std::string_view Drag;
};

// The sounds of set 0 to 4; none for another set.
std::optional<HitSoundSet> HitSoundsOf(std::int32_t set);

// Prepares exactly the sounds the configured set plays (GameSettings::HitSndSet), drag first;
// nothing with hit sounds off or for a set that plays nothing.
void PrepareSoundEffects(Audio::SndPlayer& player);

// One shown effect, for the play view to draw: where, which, and for how long it has shown.
struct ShownEffect {
    HitEffects Key = HitEffects::ExactSparkle;
    Engine::Vector2 Position{};
    float Age = 0;
    const GamePlay::HitObject* BoundNote = nullptr;
    // The judged note.
    const GamePlay::HitObject* Note = nullptr;
    // The kind of effect the judgement asked for.
    GamePlay::IJudgeFeedback::AnimationKind Kind = GamePlay::IJudgeFeedback::AnimationKind::Sparkle;
};

// One early/late ball: its x (negative: early), its colour.
struct EarlyLateBall {
    float X = 0;
    Engine::Color Colour{};
    float Age = 0;
};

// The play's feedback: effects and balls kept for the view (each shown for Lifetime seconds;
// a hold's bound effect while its note holds it), hit sounds through the sound service.
class PlayFeedback final : public GamePlay::IJudgeFeedback {
public:
    static constexpr float Lifetime = 0.5f;
    static constexpr std::size_t Capacity = 64;
    static constexpr std::array<Engine::Color, 4> EarlyLateColors = {
        Engine::Color{133 / 255.0f, 255 / 255.0f, 189 / 255.0f, 1}, Engine::Color{142 / 255.0f, 197 / 255.0f, 252 / 255.0f, 1},
        Engine::Color{133 / 255.0f, 255 / 255.0f, 189 / 255.0f, 1}, Engine::Color{255 / 255.0f, 83 / 255.0f, 57 / 255.0f, 1}};
    static constexpr Engine::Color GoodEarlyLateColor{255 / 255.0f, 205 / 255.0f, 67 / 255.0f, 1};

    PlayFeedback();
    ~PlayFeedback() override;

    // The effect key of a judgement, or none (Bad and Miss of notes other than fractures).
    static std::optional<HitEffects> EffectKey(const GamePlay::HitObject& note, GamePlay::JudgeLevel level,
                                               AnimationKind kind, bool hasCustomSkin);

    void ShowJudgeAnimation(GamePlay::HitObject& note, GamePlay::JudgeLevel level, AnimationKind kind) override;
    void UpdateEarlyLateIndicator(GamePlay::JudgeLevel level, float bias, float absBias) override;
    void PlayHitSnd(GamePlay::HitType type, GamePlay::JudgeLevel level) override;
    // At pressStamp + GameSettings::HitSoundLead when the lead is set, else as PlayHitSnd.
    void PlayPressHitSnd(GamePlay::HitType type, GamePlay::JudgeLevel level, std::int64_t pressStamp) override;

    // Ages the effects and balls by deltaTime and drops the old ones.
    void Update(float deltaTime);
    // A retry: every effect goes.
    void RecycleAllAnimations();

    std::span<const ShownEffect> Effects() const { return {effects_.data(), effectCount_}; }
    // Called for each effect as it is shown (the view draws it).
    std::function<void(const ShownEffect&)> EffectShown;
    std::span<const EarlyLateBall> Balls() const { return {balls_.data(), ballCount_}; }
    // Called for each early/late ball as it is shown.
    std::function<void(const EarlyLateBall&)> BallShown;
    bool HasCustomSkin = false;

private:
    std::array<ShownEffect, Capacity> effects_{};
    std::size_t effectCount_ = 0;
    std::array<EarlyLateBall, Capacity> balls_{};
    std::size_t ballCount_ = 0;
};

} // namespace Judgements
