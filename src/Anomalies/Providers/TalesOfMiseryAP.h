// Anomalies::TalesOfMiseryAP and ExampleAnomalyProvider: the chapter provider whose whole anomaly
// is the song's filter timing file, and the developers' example of a provider in beats.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

namespace Anomalies {

// Every modifier allowed, always enabled, not immersive, no take-over, no timings: Initialize
// loads the current chart's timing file (Timing::TimingLoader::LoadFromCurrentChart).
class TalesOfMiseryAP final : public IAnomaliesProvider {
public:
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return true; }
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override {}
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override { return {}; }
};

// 62 BPM, offset −0.1 s; three ExampleCustomFilter filters "f1" (beats 1-30), "f2" (3-10) and
// "f3" (5-20), each with a Linear In control on "_Intensity" over its window from the integer 0 to
// the integer 1 (integers do not interpolate: the value holds 0 and is not sent). No chart
// selects it.
class ExampleAnomalyProvider final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) override { return true; }
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override {}
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override { return {}; }
};

} // namespace Anomalies
