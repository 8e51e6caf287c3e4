// Anomalies::ShuuNoHazamaAP: the chapter song of rain, glitches and clouds (174 BPM). A screen-filter
// choreography over the whole chart with two 32-beat sections built by one routine, and the play HUD
// hidden for two stretches. Shown until the chart's best record holds FirstTry; its strict modifier
// rule holds for every play of the song, shown or not. The normal result screen follows.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include "engine/core/Math.h"

#include <cstdint>

namespace Anomalies {

class ShuuNoHazamaAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    static constexpr Engine::Color Blue{0.125f, 0.15f, 0.933f, 1};

    bool AlwaysApplyModifierRule() const override { return true; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override {}
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    // One section from startTime (beat 69 or 517); first picks the first section's variant.
    void Core(const AnomalyResources& resources, std::int32_t startTime, bool first);
};

} // namespace Anomalies
