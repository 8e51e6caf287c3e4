// Ranking::ResultSummary: the end of a play — the entry the play scene calls once when every note
// is judged or the hit points ran out (JudgeResult.Status already Clear or Failed).
#pragma once

#include "src/Ranking/AfterPlay/ResultReport.h"

#include <functional>
#include <memory>
#include <string>

namespace Ranking {

// The sweet-dream mode as the summary sees it (set by the game; empty members: the mode is off).
struct SweetDreamResult {
    std::function<bool()> Enabled;
    // Once per play while the mode is on, after the report is built.
    std::function<void(ResultReport&)> BroadcastResult;
    // The score record's extra information while the mode is on (the PlayFacts JSON names).
    std::function<std::string()> ExtraInfoJson;
    static SweetDreamResult& Current();
};

struct ResultSummary {
    // Grades the running result into a report; for a recordable play stores the score record,
    // updates the best record and the immersion, and starts the after-play task on the thread pool
    // (hooks as the play scene provides them). A play that is not recorded is shown (its score 0
    // when results may not be shown) and releases the result screen at once. Main thread.
    static std::shared_ptr<ResultReport> Summary(const PlayFacts& facts, AfterPlayHooks hooks);
    // The result screen's flags for the play summarised last.
    static std::shared_ptr<ResultScreenFlags> ScreenFlags();
};

} // namespace Ranking
