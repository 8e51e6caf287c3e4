// Anomalies::FireworkRainAP: the firework song's overlay. Until the played chart's record holds
// FirstTry, a blurred firework picture fades over the field and the colour drains and returns on
// a fixed script.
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

class FireworkRainAP final : public IAnomaliesProvider {
public:
    static constexpr const char* Picture = "resources:///Anomalies/firework-blur";

    PostProcessAccess PostProcess;
    Engine::ColorGrading* ColorGrading = nullptr;
    Engine::Image* Background = nullptr;
    std::shared_ptr<Corvik::Images::Veximg> BackgroundVeximg;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    void Reset() override;
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    void SetAlpha(float alpha);
    void SetSaturation(float saturation);
};

} // namespace Anomalies
