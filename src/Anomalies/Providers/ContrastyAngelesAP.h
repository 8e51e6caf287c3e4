// Anomalies::ContrastyAngelesAP: the charts of the chapter boss "contrasty_angels" (105 BPM). An
// immersive play held at 60 frames a second, dressed in a fixed screen-filter choreography, that
// hides and shows the play HUD on cue; its end marks the boss for the difficulty, reads the closing
// episode "main_story_1_7", plays it and restarts at "Startup". Refused once the boss is unlocked
// for the difficulty or on "Clear".
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include <functional>
#include <string>
#include <vector>

namespace Anomalies {

class ContrastyAngelesAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    // Installed by the composition; empty members answer as a fresh game or do nothing.
    struct Services {
        std::function<bool(const std::string& boss, const std::string& difficulty)> IsBossUnlocked;
        std::function<std::string()> PlayingDifficulty;
        std::function<void(const std::string& mark, bool value)> SetMark;
        std::function<void(const std::string& episode, bool value)> ReadEpisode;
        std::function<void(const std::string& state)> PlayHudState;
        std::function<void(std::function<void()> step)> AfterMusic;
        std::function<void(const std::string& episode, std::function<void()> after)> LoadEpisode;
        std::function<void(const std::string& scene)> RunSceneBlack;
        std::function<void(int fps)> SetFrameRate;
        std::function<void()> ApplyFrameRateSetting;
    };
    static Services& Current();

    static constexpr const char* Boss = "contrasty_angels";
    static constexpr const char* Episode = "main_story_1_7";
    static constexpr const char* EndScene = "Startup";

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override;
    void Reset() override {}
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    void PrepareFilters(const AnomalyResources& resources);
    bool disposed_ = false;
};

} // namespace Anomalies
