// Anomalies::OiiaiAnomaliesProvider: the hidden dog route of its chart. Once the gate chart holds
// grade A, sixteen watched notes bark when judged Good or better; with all sixteen the song slows
// to a standstill over two seconds while the picture bends and greys, the mark "DogbiteSP" is set
// and the play leaves for the target chart. Once only; afterwards only Nightmare wakes it.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include <array>

namespace Anomalies {

class OiiaiAnomaliesProvider final : public IAnomaliesProvider {
public:
    static constexpr std::size_t FirstWatched = 101;
    static constexpr std::size_t WatchedCount = 16;
    static constexpr float SlowDownSeconds = 2;
    static constexpr const char* Mark = "DogbiteSP";
    static constexpr const char* GateChart = "7cdb8a2c-e133-4a91-a29f-4e21ba4e442a";
    static constexpr const char* TargetChart = "e543f4a5-5f55-45e5-9c41-ebe1c155c12e";

    PostProcessAccess PostProcess;
    Engine::LensDistortion* LensDistortion = nullptr;
    Engine::ColorGrading* ColorGrading = nullptr;
    std::array<bool, WatchedCount> PlaySnd{};
    std::int32_t PlaySndCount = 0;
    float time = 0;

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

    // One frame of the route, deltaTime seconds long. A chart with fewer notes than the watched
    // positions never barks.
    void Step(float deltaTime);

private:
    void Arm();
};

} // namespace Anomalies
