// The charts of the chapter boss "contrasty_angels".
#include "src/Anomalies/Providers/ContrastyAngelesAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

namespace Anomalies {

using Util::GameRules::ModifierUtils;

ContrastyAngelesAP::Services& ContrastyAngelesAP::Current() {
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& ContrastyAngelesAP::AllowedModifiers() const { return ModifierUtils::Basic; }
const std::vector<Modifiers::Modifier>& ContrastyAngelesAP::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

bool ContrastyAngelesAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& s = Current();
    if (s.IsBossUnlocked && s.IsBossUnlocked(Boss, level.Difficulty)) return false;
    return level.Difficulty != "Clear";
}

void ContrastyAngelesAP::Initialize(const AnomalyResources&) {
    if (Current().SetFrameRate) Current().SetFrameRate(60);
    bpm = 105;
    offset = 0;
}

std::vector<AnomaliesTimings> ContrastyAngelesAP::BuildTimings() {
    const auto hud = [](const char* state) {
        return [state](float) {
            if (Current().PlayHudState) Current().PlayHudState(state);
        };
    };
    return {AnomaliesTimings::Event(ToRealTime(84), hud("HidePlayUI2")),
            AnomaliesTimings::Event(ToRealTime(116), hud("ShowPlayUI2")),
            AnomaliesTimings::Event(ToRealTime(188), hud("HidePlayUI2"))};
}

bool ContrastyAngelesAP::IsImmerseModeEnabled() { return !AnomaliesManager::NightmareOnly; }

// The boss is marked at the end of every play it runs normally, whatever the outcome: the report
// is not read.
bool ContrastyAngelesAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly) return false;
    const auto& s = Current();
    const std::string difficulty = s.PlayingDifficulty ? s.PlayingDifficulty() : std::string();
    if (s.SetMark) s.SetMark(std::string(Boss) + "-" + difficulty, true);
    if (s.ReadEpisode) s.ReadEpisode(Episode, true);
    if (s.AfterMusic) {
        s.AfterMusic([] {
            if (!Current().LoadEpisode) return;
            Current().LoadEpisode(Episode, [] {
                if (Current().RunSceneBlack) Current().RunSceneBlack(EndScene);
            });
        });
    }
    return true;
}

void ContrastyAngelesAP::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (Current().ApplyFrameRateSetting) Current().ApplyFrameRateSetting();
}

} // namespace Anomalies
