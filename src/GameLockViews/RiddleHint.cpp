// GameLockViews::RiddleHint: the hint song's riddle on the result screen.
#include "src/GameLockViews/RiddleHint.h"

#include "src/GameLock/GameLockConfig.h"
#include "src/GameLockViews/SongReveal.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"

#include <random>

namespace GameLockViews {

using General::Catalogue::BeatmapUtils;

// Each existence test stands before the call that uses the id, so ToSongID and IsSongUnlocked run
// only for ids the catalogue knows.
bool RiddleHints::Earned(std::string_view chartID) {
    if (!BeatmapUtils::IsChartExist(chartID) || BeatmapUtils::ToSongID(chartID) != HintSong)
        return false;
    return BeatmapUtils::IsSongExist(GateSong) && BeatmapUtils::IsSongUnlocked(GateSong);
}

std::vector<RiddleHint> RiddleHints::Collect(std::string_view chartID) {
    std::vector<RiddleHint> hints;
    if (!BeatmapUtils::IsChartExist(chartID))
        return hints;
    const std::string difficulty = BeatmapUtils::GetChartInfo(chartID).ChartInfo.Difficulty;
    // The order of this list is the priority. The break after the first closed route caps the
    // result at one hint: with both routes closed only "zidazodaveve" is returned.
    for (const char* boss : {"zidazodaveve", "contrasty_angels"}) {
        if (GameLock::GameLockConfig::IsBossUnlocked(boss, difficulty))
            continue;
        // For "contrasty_angels" the two texts are "unlock.condition.contrasty_angels" and the
        // same key with ".decoded" appended.
        const std::string key = std::string("unlock.condition.") + boss;
        hints.push_back({Translation::Lang::Get(key), Translation::Lang::Get(key + ".decoded")});
        break;
    }
    return hints;
}

// Earned is not consulted here; the view opens for whatever Collect finds.
void RiddleHints::Show(std::string_view chartID, std::function<void()> done) {
    try {
        const std::vector<RiddleHint> hints = Collect(chartID);
        if (!hints.empty()) {
            static std::mt19937 random{std::random_device{}()};
            // The distribution includes its upper bound, hence size() - 1; the empty check above
            // keeps that subtraction from wrapping.
            const RiddleHint& hint = hints[std::uniform_int_distribution<std::size_t>(0, hints.size() - 1)(random)];
            // done is copied, not moved, because an exception from this call falls through to the
            // lines below, which still have to run it.
            SomniloquyView::Show(hint.Origin, hint.Interpreted, done);
            Engine::Log::Info("Riddle shown: {}", hint.Origin);
            return;
        }
    } catch (const std::exception& e) {
        // The result screen goes on without it rather than waiting for a view that never closes.
        Engine::Log::Error("The riddle of {} did not open: {}", chartID, e.what());
    }
    if (done)
        done();
}

} // namespace GameLockViews
