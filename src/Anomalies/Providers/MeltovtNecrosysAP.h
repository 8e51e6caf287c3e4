// Anomalies::MeltovtNecrosysAP: the chapter song of bloom, nebulae and blinds (210 BPM). A bloom of
// the post-processing stack swells and fades on cue, nebula layers open and close, a three-step
// countdown of inverted blinds runs before the main section, sine warps and radial glows pulse, a
// particle stream follows the music, and the play HUD is hidden and shown. Shown until the chart's
// best record holds FirstTry; the normal result screen follows.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include <cstdint>

namespace Anomalies {

class MeltovtNecrosysAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    static constexpr const char* Particle = "resources:///Anomalies/NM/PersParticle";
    static constexpr const char* ParticleTemplate = "Anomalies/NM/PersParticle";
    // The shared state the particle stream reads each frame (GraphicComponents::PersParticle).
    static constexpr std::int32_t ParticleGone = -1, ParticleCalm = 0, ParticleFast = 1, ParticleStopped = 2;

    PostProcessAccess PostProcess;
    Engine::Bloom* bloom = nullptr;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    // The previous attempt's particle streams destroy themselves on their next frame.
    void Reset() override;
    void Dispose() override {}
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    void SetBloomIntensity(float value);
};

} // namespace Anomalies
