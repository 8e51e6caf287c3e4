// Anomalies::YuNvAnomaliesProvider: the boss stage of the RainCity route. Full form (RainCity boss
// still locked at the difficulty, not "Clear"): heavy rain from 120 s, the play interface hidden and
// the field darkening under two covers; a win with grade B or better sets the boss mark and hands
// over to the DuvorudIzo video and chart. Light form: only the rain and the dark theme at 120 s.
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"

namespace Engine {
class Graphic;
}
namespace GraphicComponents {
class RainController;
}

namespace Anomalies {

class YuNvAnomaliesProvider final : public IAnomaliesProvider {
public:
    static constexpr const char* Boss = "RainCity";
    static constexpr const char* DuvorudIzoChart = "63b8512d-ac16-4026-bfee-1317d860ab82";
    static constexpr float RainStart = 120;

    bool FullAnomalies = false;
    Engine::GameObject* Rain = nullptr;
    GraphicComponents::RainController* RainController = nullptr;
    Engine::Graphic* BackgroundCover = nullptr;
    Engine::Graphic* ForegroundCover = nullptr;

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

private:
    void SetCovers(float p, float songLength);
};

} // namespace Anomalies
