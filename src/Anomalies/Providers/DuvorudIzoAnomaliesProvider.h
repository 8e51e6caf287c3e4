// Anomalies::DuvorudIzoAnomaliesProvider: the boss anomaly of its four charts. Until the boss mark of
// the played difficulty is set, the picture drains of colour from 101.605 s, a colour fringe rises
// after 109.284 s and the play interface hides around them; the play then sets the mark and goes
// back to start-up once the music is done.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

namespace Anomalies {

class DuvorudIzoAnomaliesProvider final : public IAnomaliesProvider {
public:
    static constexpr const char* Boss = "DuvorudIzo";

    PostProcessAccess PostProcess;
    Engine::ColorGrading* ColorGrading = nullptr;
    Engine::ChromaticAberration* ChromaticAberration = nullptr;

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

    // "DuvorudIzo-" + the playing chart's difficulty.
    static std::string BossMark();
};

} // namespace Anomalies
