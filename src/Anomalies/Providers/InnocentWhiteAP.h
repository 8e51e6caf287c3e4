// Anomalies::InnocentWhiteAP: the white song's snow storm. Until the played chart's record holds
// FirstTry, the field fades to black at 70.726 s, a picture comes up in its place and fades out
// again over a new picture behind the field, in a snow storm.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

#include <memory>

namespace Corvik::Images {
class Veximg;
}
namespace Engine {
class Image;
class Sprite;
class Texture2D;
} // namespace Engine

namespace Anomalies {

class InnocentWhiteAP final : public IAnomaliesProvider {
public:
    static constexpr const char* Picture = "resources:///Anomalies/iw-anomaly";

    Engine::Image* Mask = nullptr;
    Engine::GameObject* SnowStorm = nullptr;
    std::shared_ptr<Engine::Texture2D> srcTex;
    std::shared_ptr<Corvik::Images::Veximg> srcVeximg;
    std::shared_ptr<Engine::Texture2D> spTex;
    std::shared_ptr<Engine::Sprite> spSprite;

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
    void SetMaskColour(float r, float g, float b, float a);
    void ShowMask(bool on);
};

} // namespace Anomalies
