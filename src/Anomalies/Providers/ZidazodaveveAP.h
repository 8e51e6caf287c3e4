// Anomalies::ZidazodaveveAP: the charts of the chapter boss "zidazodaveve" (174.17 BPM). While the
// boss is locked for the played difficulty (and the difficulty is not "Clear") the full form runs:
// an immersive play held at 60 frames a second, a bloom with lens dirt driven beat by beat, three
// particle objects (dream rain, rain streaks, trails) that come and go, and twelve screen filters
// at fixed beats; its end marks the boss unlocked for the difficulty and goes to "Startup" instead
// of the result screen. Otherwise the reduced form only shows the scene's "Rain" object to beat 30.
// The Nightmare modifier forces the full show without immersion or the mark.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include "engine/core/Object.h"

#include <functional>
#include <memory>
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
        // A scene template through the resource manager: what makes a new instance at the scene's
        // root; throws when the template is missing. Empty: the engine's templates directly.
        std::function<std::function<Engine::GameObject*()>(const std::string& uri)> LoadTemplate;
        // A texture of the content; throws when it is missing. Empty: no lens dirt.
        std::function<std::shared_ptr<Engine::Texture>(const std::string& uri)> LoadTexture;
        // Plays a state of the summary animator ("HidePlayUI2", "ShowPlayUI2").
        std::function<void(const std::string& state)> PlayHudState;
    };
    static Services& Current();

    static constexpr const char* Boss = "zidazodaveve";
    static constexpr const char* EndScene = "Startup";
    static constexpr int FrameRate = 60;
    static constexpr const char* DreamRainUri = "resources:///Anomalies/Regn/DreamRain";
    static constexpr const char* RegnUri = "resources:///Anomalies/Regn/RegnParticles";
    static constexpr const char* TrailUri = "resources:///Anomalies/Regn/TrailParticle";
    static constexpr const char* DirtUri = "resources:///Anomalies/Regn/circles";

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
    PostProcessAccess PostProcess;
    Engine::Bloom* bloom = nullptr;
    // The live particle objects (none before their events and after their ends).
    Engine::Ref<Engine::GameObject> rain, regnParticle, trailRain;

private:
    std::function<Engine::GameObject*()> LoadTemplate(const std::string& uri) const;
    void SetIntensity(float value);
    void SetDirt(bool on);
    Engine::GameObject* rain_ = nullptr;
    std::function<Engine::GameObject*()> resRain_, resRegn_, resTrail_;
    bool disposed_ = false;
};

} // namespace Anomalies
