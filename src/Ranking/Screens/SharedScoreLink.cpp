// Ranking::SharedScoreLink: the fetch, the board of one score, the error box.
#include "src/Ranking/Screens/SharedScoreLink.h"

#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/Integration/Cirrova.h"
#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/LoadingView.h"

#include "engine/core/Log.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/FrameAwaitables.h"

#include <exception>
#include <optional>

namespace Ranking {

// Opens a shared score: fetches it, returns to the main thread, then shows the ranking screen or
// an error box. The outcome crosses the thread switch in the locals chartId, result and error.
// Install hooks this into the deep link handler.
Engine::Task<> SharedScoreLink::Open(std::string scoreId) {
    UI::LoadingView::Show();
    std::exception_ptr error;
    std::string chartId;
    LeaderboardQueryResult result;
    try {
        Engine::CancellationTokenSource timeout;
        timeout.CancelAfter(FetchTimeoutMilliseconds);
        const Integration::ScoreResponseModel score =
            co_await Integration::Cirrova::Client().GetScoreById(timeout.Token(), scoreId);
        // Set before the row is built: if Create throws, the chart is still known, so the ranking
        // screen opens and its repository gets the error.
        chartId = score.ChartId;
        result.Entries.push_back(RankListItemData::Create(1, score));
    } catch (...) {
        // Kept for later, because a catch block cannot co_await and both outcomes need the thread
        // switch.
        error = std::current_exception();
    }
    // The answer arrives on the transfer's thread; the screens live on the main thread.
    co_await Engine::SwitchToMainThread();
    UI::LoadingView::Hide();

    // A record without a chart gets here with no exception, so the text stays "Unknown error".
    if (chartId.empty()) {
        std::string message = "Unknown error";
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                message = e.what();
            } catch (...) {
            }
        }
        RankingServices::Current().ShowMessage(Translation::Lang::Get("nouns.general.info"),
                                               Translation::Lang::Get("web.common.error.tip", "error", message));
        co_return;
    }
    Engine::Log::Info("Open ranking view with shared score");
    try {
        RankingView::Open(chartId, std::make_shared<LeaderboardProvider>(
                                       std::make_shared<SingletonLeaderboardRepository>(std::move(result), error)));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("score link: ") + e.what());
    }
}

void SharedScoreLink::Install() {
    auto& seams = DeepLink::MainSceneDLHandler::Seams();
    // A check that is already set is kept, while OpenSharedScore below is replaced regardless.
    if (!seams.IsEnableAndLogin)
        seams.IsEnableAndLogin = [] { return Integration::Cirrova::IsEnableAndLogin(true); };
    seams.OpenSharedScore = [](const std::string& scoreId) {
        // Open takes the id by value, so the coroutine keeps its own copy once this callback
        // returns.
        Open(scoreId).Forget();
    };
}

} // namespace Ranking
