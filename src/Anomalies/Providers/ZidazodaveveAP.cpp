// The charts of the chapter boss "zidazodaveve".
#include "src/Anomalies/Providers/ZidazodaveveAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"

namespace Anomalies {

using Util::GameRules::ModifierUtils;

ZidazodaveveAP::Services& ZidazodaveveAP::Current() {
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& ZidazodaveveAP::AllowedModifiers() const {
    return FullAnomalies ? ModifierUtils::Basic : ModifierUtils::Empty;
}
const std::vector<Modifiers::Modifier>& ZidazodaveveAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool ZidazodaveveAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& s = Current();
    const bool unlocked = s.IsBossUnlocked && s.IsBossUnlocked(Boss, level.Difficulty);
    FullAnomalies = !unlocked && level.Difficulty != "Clear";
    return true;
}

void ZidazodaveveAP::Initialize(const AnomalyResources& resources) {
    bpm = 174.17f;
    offset = 0;
    const auto& s = Current();
    if (s.NightmareOn && s.NightmareOn()) {
        FullAnomalies = true;
        AnomaliesManager::NightmareOnly = true;
    } else if (!FullAnomalies) {
        // A scene without it fails here with the map's missing-key error.
        rain_ = resources.at("Rain");
        return;
    }
    (void)resources.at("Camera");
    (void)resources.at("PostProcess");
    if (s.SetFrameRate) s.SetFrameRate(FrameRate);
}

std::vector<AnomaliesTimings> ZidazodaveveAP::BuildTimings() {
    std::vector<AnomaliesTimings> timings;
    if (!FullAnomalies) {
        timings.push_back(AnomaliesTimings::Event(0, [this](float) {
            if (rain_ != nullptr) rain_->SetActive(true);
        }));
        timings.push_back(AnomaliesTimings::Event(ToRealTime(30), [this](float) {
            if (rain_ != nullptr) rain_->SetActive(false);
        }));
    }
    return timings;
}

bool ZidazodaveveAP::IsImmerseModeEnabled() { return FullAnomalies && !AnomaliesManager::NightmareOnly; }

void ZidazodaveveAP::Reset() {
    if (!FullAnomalies && rain_ != nullptr) rain_->SetActive(false);
}

// The boss is marked for the difficulty at the end of every full play, whatever its outcome: a
// failed play counts as having met the boss, and the report is not read.
bool ZidazodaveveAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly || !FullAnomalies) return false;
    const auto& s = Current();
    const std::string difficulty = s.PlayingDifficulty ? s.PlayingDifficulty() : std::string();
    if (s.SetMark) s.SetMark(std::string(Boss) + "-" + difficulty, true);
    if (s.AfterMusic) {
        s.AfterMusic([] {
            if (Current().RunSceneBlack) Current().RunSceneBlack(EndScene);
        });
    }
    return true;
}

// Back to the player's frame rate in both forms, once.
void ZidazodaveveAP::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (Current().ApplyFrameRateSetting) Current().ApplyFrameRateSetting();
}

} // namespace Anomalies
