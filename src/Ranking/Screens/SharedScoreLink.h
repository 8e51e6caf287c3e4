// Ranking::SharedScoreLink: an opened score link — the one cloud score fetched and shown on the
// ranking screen at rank 1, or an error box when it cannot be had.
#pragma once

#include "engine/tasks/Task.h"

#include <string>

namespace Ranking {

struct SharedScoreLink {
    static constexpr int FetchTimeoutMilliseconds = 30'000;

    // Fetches the score under the loading overlay (at most 30 s), then opens the ranking screen
    // on its chart with a board holding only that score; without a chart (a failure, or a record
    // that names none) shows "web.common.error.tip" instead. Main thread; the caller has checked
    // the sign-in.
    static Engine::Task<> Open(std::string scoreId);
    // Makes Open the main scene's handler of score links (and the cloud's sign-in check, with
    // its tip, the handler's check when none is set).
    static void Install();
};

} // namespace Ranking
