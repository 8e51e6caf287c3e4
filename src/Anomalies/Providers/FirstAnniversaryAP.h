// Anomalies::FirstAnniversaryAP: the anniversary chart. The play drains HP on combo breaks through
// its first part, then visits three other charts of the catalogue in turn: the picture behind the
// field becomes that chart's illustration, Exact hits show the visited theme's own effects, the
// bloom takes the theme's tint and the UI takes its theme, with the play interface hidden round
// each cut. A grey passage later runs under the old-television filter. Shown until the chart's best
// record holds FirstTry (after that only Nightmare wakes it); the normal result screen follows.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Anomalies/Providers/PostProcessAccess.h"
#include "src/Common/Model/Theme.h"

#include "engine/core/Math.h"
#include "engine/render/postprocessing/PostProcessEffects.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Texture2D;
}
namespace Corvik::Images {
class Veximg;
}
namespace Quenta {
class PooledEntity;
}

namespace Anomalies {

class FirstAnniversaryAP final : public IAnomaliesProvider {
public:
    // The pools of the visited themes' hit effects.
    enum class Skin : std::int32_t {
        SuperStructureHold = 0,
        SuperStructureSparkle = 1,
        BioEngineeringHold = 2,
        BioEngineeringSparkle = 3,
        SkyIslandHold = 4,
        SkyIslandSparkle = 5,
    };
    // The bloom tints of the three visits, packed as alpha, red, green, blue from the top byte.
    static constexpr std::uint32_t SuperStructureTint = 12468067, SkyIslandTint = 14907992,
                                   BioEngineeringTint = 10529709;

    // The template of a theme's Exact effect: sparkle or hold ("resources:///Perfect+Sparkle_Skin2" …).
    static std::string SkinTemplate(Common::Model::Theme theme, bool hold);
    // A packed colour, byte by byte as alpha, red, green, blue.
    static Engine::Color Unpack(std::uint32_t packed);

    PostProcessAccess PostProcess;
    Engine::Camera* Camera = nullptr;
    Engine::Rect srcViewPort{0, 0, 1, 1};
    Engine::Bloom* Bloom = nullptr;
    Engine::ColorGrading* ColorGrading = nullptr;
    const std::array<std::string, 3> rwID{"eceaaf9e-3754-4054-9c17-2d87644de96e",
                                          "cea79b8c-23fd-4fbd-b2a9-6f080ef15b44",
                                          "7072a099-a482-484d-84a5-945ac94807e1"};
    // Index-aligned with rwID; none where a chart or its picture is missing.
    std::vector<std::shared_ptr<Corvik::Images::Veximg>> rwVexImg;
    std::vector<std::shared_ptr<Engine::Texture2D>> rwTex;
    std::shared_ptr<Engine::Texture2D> srcTex;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport&) override { return false; }
    bool IsImmerseModeEnabled() override { return false; }
    // Bloom at 0.01, the camera's viewport as it was, saturation 0.01, a white colour filter.
    void Reset() override;
    // Releases the textures and pictures and destroys the skin pools; idempotent.
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

private:
    void RegisterSkins();
    // The effect of a visited theme for a judged note's kind; none for fractures and missing pools.
    Quenta::PooledEntity* Generate(Common::Model::Theme theme, std::int32_t kind) const;
    void SetSkyBox(const std::shared_ptr<Engine::Texture2D>& texture) const;
    void SetTheme(Common::Model::Theme theme) const;
    void SetBloomColour(const Engine::Color& colour) const;
    void SetBloomIntensity(float value) const;
    // One visit: its picture, its effects, its tint and its theme, the interface shown again.
    void Visit(std::size_t index, Common::Model::Theme theme, std::uint32_t tint) const;
    // The pools this provider registered (a pool of the same id the play registered stays the play's).
    bool customSparkle_ = false, customHold_ = false;
    std::array<bool, 6> skins_{};
};

} // namespace Anomalies
