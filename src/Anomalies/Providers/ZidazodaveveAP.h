// Anomalies::ZidazodaveveAP: the charts of the chapter boss "zidazodaveve" (174.17 BPM). While the
// boss is locked for the played difficulty (and the difficulty is not "Clear") the full form runs:
// an immersive play held at 60 frames a second whose end marks the boss unlocked for the difficulty
// and goes to "Startup" instead of the result screen. Otherwise the reduced form only shows the
// scene's "Rain" object to beat 30. The Nightmare modifier forces the full show without the mark.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include <functional>
#include <string>
#include <vector>

namespace Anomalies {

class ZidazodaveveAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    // Installed by the composition; empty members answer as a fresh game or do nothing.
    struct Services {
        std::function<bool(const std::string& boss, const std::string& difficulty)> IsBossUnlocked;
        std::function<std::string()> PlayingDifficulty;
        std::function<bool()> NightmareOn;
        std::function<void(const std::string& mark, bool value)> SetMark;
        // Runs step once the song has stopped and one further second has passed.
        std::function<void(std::function<void()> step)> AfterMusic;
        // A scene switch with the black loading view and no return scene.
        std::function<void(const std::string& scene)> RunSceneBlack;
        // The frame rate: held at a value, and back to the player's setting.
        std::function<void(int fps)> SetFrameRate;
        std::function<void()> ApplyFrameRateSetting;
    };
    static Services& Current();

    static constexpr const char* Boss = "zidazodaveve";
    static constexpr const char* EndScene = "Startup";
    static constexpr int FrameRate = 60;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override;
    void Reset() override;
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

    bool FullAnomalies = false;

private:
    Engine::GameObject* rain_ = nullptr;
    bool disposed_ = false;
};

} // namespace Anomalies
