// Anomalies::HyperMemoriesAP: the gate charts of the two chapter bosses. The first play opens the
// chapter's story episode; later plays carry the route test of HyperMemoriesRoute in beats 288-353
// (250 BPM) and, on a route, hand the end of the play to the boss's promotional video.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/HyperMemoriesRoute.h"

#include <functional>
#include <string>
#include <vector>

namespace Anomalies {

class HyperMemoriesAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    // What the provider asks of the player file, the play HUD, the story and the video scene. The
    // composition installs them; an empty member answers as a fresh game (no mark, nothing read,
    // nothing unlocked) or does nothing.
    struct Services {
        std::function<bool(const std::string& mark)> HasMark;
        std::function<void(const std::string& mark, bool value)> SetMark;
        std::function<bool(const std::string& episode)> HasReadEpisode;
        std::function<void(const std::string& episode, bool value)> ReadEpisode;
        std::function<bool(const std::string& boss, const std::string& difficulty)> IsBossUnlocked;
        // The difficulty name of the chart being played.
        std::function<std::string()> PlayingDifficulty;
        // Whether the provider was woken only by the Nightmare modifier.
        std::function<bool()> NightmareOnly;
        // The notes of the play whose song time lies in [from, to] (both ends), in list order.
        std::function<std::vector<HyperMemoriesRoute::TargetNote>(float from, float to)> TargetNotes;
        // The audio delay added to chart times.
        std::function<float()> Delay;
        std::function<void(std::function<HyperMemoriesRoute::ScoreText(std::int64_t)>)> SetScoreText;
        std::function<void()> ClearScoreText;
        // Plays a state of the play HUD animator.
        std::function<void(const std::string& state)> PlayHudState;
        // Sets the colour of one of the two pictures ("Susan", "SusanColorful").
        std::function<void(Engine::GameObject* picture, Engine::Color colour)> SetPictureColour;
        // Switches every screen filter of the play off or back on.
        std::function<void(bool disabled)> SetFiltersDisabled;
        // Runs step once the song has stopped and one further second has passed.
        std::function<void(std::function<void()> step)> AfterMusic;
        // The video scene: plays clip, then launches the chart's song at difficulty; returnScene
        // is where the flow goes afterwards.
        std::function<void(const std::string& clip, const std::string& chart, const std::string& difficulty,
                           const std::string& returnScene)>
            StartPV;
        // The story: plays the episode, then runs after.
        std::function<void(const std::string& episode, std::function<void()> after)> LoadEpisode;
        // A scene switch with the black loading view and no return scene.
        std::function<void(const std::string& scene)> RunSceneBlack;
        std::function<void(const std::string& line)> Log;
    };
    static Services& Current();

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override;
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override;

    HyperMemoriesRoute::AnomalyStatus Status() const { return route_.Status(); }
    bool CanUnlockBoss() const { return canUnlockBoss_; }
    // The decision at 353 + 0.155 s (also run by the timing of that instant).
    void Decide();

    const Engine::Color mainColor{0.72f, 0.2f, 0.2f, 1};

private:
    void CollectTargetNotes();

    HyperMemoriesRoute route_;
    std::vector<HyperMemoriesRoute::TargetNote> targetNotes_;
    Engine::GameObject* susan_ = nullptr;
    Engine::GameObject* susanColorful_ = nullptr;
    bool canUnlockBoss_ = false;
};

} // namespace Anomalies
