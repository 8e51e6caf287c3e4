// Anomalies::RainCityAnomaliesProvider: the first step of the RainCity boss route. Played with
// Downpour after grade C on the key song's chart of the same difficulty, while the boss is locked,
// the picture dips out of colour twice, turns bright, contrasty and foggy with the notes' Dance
// look, and a play that does not fail leads into the YuNv boss chart of the same difficulty.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

namespace Engine {
class Fog2D;
}

namespace Anomalies {

class RainCityAnomaliesProvider final : public IAnomaliesProvider {
public:
    static constexpr const char* Boss = "RainCity";
    static constexpr const char* KeyChart = "2cfa74ee-7e6d-4ebf-8f0a-e7cfb3a7e94c";
    static constexpr const char* BossChart = "375f0d93-82e2-4350-9b46-98c3dd836305";

    PostProcessAccess PostProcess;
    Engine::ColorGrading* ColorGrading = nullptr;
    Engine::Fog2D* Fog = nullptr;

    RainCityAnomaliesProvider();
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override { return disallowed_; }
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override { return false; }
    // Back to the look of the play's start: layer and volume on, grading at 0.01, fog off and
    // clear, the notes' Dance look as it was published before the play.
    void Reset() override;
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override;

    // The first level of the song holding chartID whose difficulty is difficulty; none without.
    static std::optional<std::string> LevelOf(const std::string& chartID, const std::string& difficulty);

private:
    void Grade();
    std::vector<Modifiers::Modifier> disallowed_;
    bool danceCacheAtStart_ = false;
};

} // namespace Anomalies
