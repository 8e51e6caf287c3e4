// Anomalies::SundownAnomaliesProvider: the Sundown chart's silent rain and closing music. Until the
// save holds the mark "RainWorld" (or with Nightmare) the chart plays in its full form: the play
// interface hidden for the first 58.5 s, the background panel rising from black to a picture while
// the colour returns from grey over 85 s. Every play ends with the mark and the provider's own track
// from 96 s, looped, in place of the result music.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"

#include <memory>

namespace Corvik::Images {
class Veximg;
}
namespace Engine {
class Image;
}

namespace Anomalies {

class ProviderTrack;

class SundownAnomaliesProvider final : public IAnomaliesProvider {
public:
    static constexpr const char* Mark = "RainWorld";
    static constexpr const char* Track = "resources:///Anomalies/Sundown";
    static constexpr const char* Picture = "resources:///Anomalies/SundownBackground";
    static constexpr float TrackStart = 96;
    static constexpr float PlayUIReturns = 58.5f;
    static constexpr float ColourBlockEnd = 85;

    bool FullAnomalies = false;
    Engine::GameObject* Rain = nullptr;
    std::shared_ptr<ProviderTrack> Audio;
    Engine::Image* Illustration = nullptr;
    std::shared_ptr<Corvik::Images::Veximg> IllustrationVeximg;
    PostProcessAccess PostProcess;
    Engine::ColorGrading* ColorGrading = nullptr;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override;
    void Dispose() override;
    SummaryBGMOverrideState TryOverrideSummaryBGM(SongResource& clip, float& position) override;
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    void SetSaturation(float saturation);
};

} // namespace Anomalies
