// Ranking leaderboards: the three sources and the pager.
#include "src/Ranking/AfterPlay/Leaderboard.h"

#include "src/Integration/Cirrova.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace Ranking {

using PlayRecord = Corvik::Storage::Model::ScoreModel;

namespace {

// Loads leaderboard rows from a repository and pages through them for the ranking screen.
// RankDataSourceSelector hands out a LeaderboardProvider for a page; the provider keeps the chart,
// the next offset, the end flag and the player's own row, and asks its repository for one page at
// a time. Local plays and online records both end up as RankListItemData. ResetAndLoadFirstPage
// has to run before LoadMore, which reuses the chart and offset it stored. Failures other than
// cancellation leave the provider as RankDataException.
std::string MessageOf(const std::exception_ptr& cause) {
    try {
        // Rethrowing is the only way to look inside an exception_ptr. A null cause, or one not
        // derived from std::exception, falls through to the fixed text.
        if (cause) std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Unknown error";
}

bool IsBlank(const std::string& text) {
    // The unsigned type matters: std::isspace is undefined for negative char values, which UTF-8
    // bytes can be.
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

} // namespace

// The base class is initialised first, so the message is read from the cause before the cause is
// moved into inner_.
RankDataException::RankDataException(std::exception_ptr cause)
    : std::runtime_error(MessageOf(cause)), inner_(std::move(cause)) {}

std::shared_ptr<RankListItemData> RankListItemData::Create(std::int32_t rank, PlayRecord model) {
    auto row = std::make_shared<RankListItemData>();
    // Name and score are copied out before the model is moved into the row; moving it first could
    // leave the name empty.
    row->UserName = model.Username;
    row->Score = model.Score;
    row->Rank = rank;
    row->ScoreModel = std::move(model);
    return row;
}

// Fills a score record so that online rows can take the same path as local ones, then passes it to
// the other overload.
std::shared_ptr<RankListItemData> RankListItemData::Create(std::int32_t rank, const Integration::ScoreResponseModel& m) {
    PlayRecord s;
    s.ID = 0;
    s.Username = m.Nickname;
    s.UserID = m.UserID;
    s.ChartID = m.ChartId;
    s.ChartHash = m.ChartHash;
    s.ChartEnv = m.ChartEnv;
    s.GameVersion = m.GameVersion;
    s.Grade = m.Grade;
    s.Score = m.Score;
    s.ScoreAccuracy = m.ScoreAccuracy;
    s.ExtraInfo = m.ExtraInfo;
    s.ScoreExactCount = m.ScoreExactCount;
    s.ScorePerfectCount = m.ScorePerfectCount;
    s.ScoreGreatCount = m.ScoreGreatCount;
    s.ScoreGoodCount = m.ScoreGoodCount;
    s.ScoreBadCount = m.ScoreBadCount;
    s.ScoreMissCount = m.ScoreMissCount;
    s.ScoreFractureExactCount = m.ScoreFractureExactCount;
    s.ScoreFractureMissCount = m.ScoreFractureMissCount;
    // The comma goes before every modifier but the first: "A" and "B" give "A,B", and an empty
    // list leaves the string empty.
    for (std::size_t i = 0; i < m.Modifiers.size(); ++i) s.Modifiers += (i ? "," : "") + m.Modifiers[i];
    // Without a play time PlayedAt keeps its default, and the two copies below take that same
    // default.
    if (!m.PlayedAt.empty()) {
        // The score record's own reader of the service's time form.
        s.PlayedAt = nlohmann::json{{"played_at", m.PlayedAt}}.get<PlayRecord>().PlayedAt;
    }
    s.CreatedAt = s.PlayedAt;
    s.UpdatedAt = s.PlayedAt;
    s.OnlineID = m.ScoreId;
    // A missing, empty or all-whitespace replay id leaves InputData empty, so no link is built
    // without an id.
    s.InputData = m.ReplayId && !IsBlank(*m.ReplayId) ? "cirrova://replay/" + *m.ReplayId : std::string();
    return Create(rank, std::move(s));
}

Engine::Task<LeaderboardQueryResult> LocalLeaderboardRepository::LoadLeaderboard(Engine::CancellationToken,
                                                                                 std::string chartId,
                                                                                 std::int32_t limit,
                                                                                 std::int32_t offset, bool) {
    LeaderboardQueryResult result;
    auto plays = Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(chartId, offset, limit);
    std::int32_t i = 0;
    // Ranks start at 1 and continue across pages: with offset 50 the first row gets 51. They
    // follow position alone, so equal scores still get different ranks.
    for (auto& play : plays) result.Entries.push_back(RankListItemData::Create(offset + ++i, std::move(play)));
    co_return result;
}

Engine::Task<LeaderboardQueryResult> CirrovaLeaderboardRepository::LoadLeaderboard(Engine::CancellationToken token,
                                                                                   std::string chartId,
                                                                                   std::int32_t limit,
                                                                                   std::int32_t offset,
                                                                                   bool withMyself) {
    if (!Integration::Cirrova::IsEnableAndLogin()) throw RankDataException(Translation::Lang::Get("web.need.login.tip"));
    const Integration::LeaderBoardInfoResp answer =
        co_await Integration::Cirrova::Client().GetChartLeaderboard(token, chartId, withMyself, mode_, limit, offset);
    LeaderboardQueryResult result;
    // The rank comes from the index in the answer, not from the rows kept: at offset 50, if row 0
    // is dropped, row 1 still gets rank 52.
    for (std::size_t i = 0; i < answer.Data.size(); ++i) {
        if (answer.Data[i].ChartId != chartId) continue; // dropped, its place still counted
        result.Entries.push_back(RankListItemData::Create(offset + static_cast<std::int32_t>(i) + 1, answer.Data[i]));
    }
    // Me is read only once the answer confirms the entry exists. Its rank is the service's own,
    // since the player may stand far outside this page.
    if (withMyself && answer.IsMyselfEntryExist()) result.MyselfEntry = RankListItemData::Create(answer.Me->Ranking, answer.Me->Score);
    co_return result;
}

Engine::Task<LeaderboardQueryResult> SingletonLeaderboardRepository::LoadLeaderboard(Engine::CancellationToken,
                                                                                     std::string, std::int32_t,
                                                                                     std::int32_t, bool) {
    // A stored failure wins over a stored result; with neither, the answer is an empty board.
    if (error_) std::rethrow_exception(error_);
    co_return result_.value_or(LeaderboardQueryResult{});
}

Engine::Task<LeaderboardQueryResult> LeaderboardProvider::Load(Engine::CancellationToken token, std::int32_t offset,
                                                               bool withMyself) {
    std::exception_ptr failure;
    try {
        // Awaiting inside the try is what lets these handlers see a failure of the repository's
        // task; returning the task unawaited would bypass them.
        co_return co_await repository_->LoadLeaderboard(token, chartID_, PAGE_LIMIT, offset, withMyself);
    } catch (const RankDataException&) {
        // Already in the form the screen shows, such as the login tip, so it is not wrapped a
        // second time.
        throw;
    } catch (const Engine::OperationCanceledException&) {
        // Kept as its own type so that callers can tell a cancelled load from a failed one.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    throw RankDataException(failure);
}

Engine::Task<RankRows> LeaderboardProvider::ResetAndLoadFirstPage(std::string chartID, Engine::CancellationToken token) {
    chartID_ = std::move(chartID);
    // Clears what belonged to the previous chart before the load is awaited, so its own row and
    // end flag don't show for the new one.
    myself_.reset();
    endOfList_ = false;
    const bool withMyself = SupportsMyselfEntry();
    auto answer = co_await Load(token, 0, withMyself);
    if (withMyself && answer.MyselfEntry) myself_ = answer.MyselfEntry;
    // The size has to be taken before Entries is moved out below.
    nextIndex_ = static_cast<std::int32_t>(answer.Entries.size());
    co_return std::move(answer.Entries);
}

Engine::Task<RankRows> LeaderboardProvider::LoadMore(Engine::CancellationToken token) {
    // The own row is requested only until one is found; later pages then skip it and keep the one
    // held.
    const bool tryMyself = SupportsMyselfEntry() && !myself_;
    auto answer = co_await Load(token, nextIndex_, tryMyself);
    if (tryMyself && answer.MyselfEntry) myself_ = answer.MyselfEntry;
    nextIndex_ += static_cast<std::int32_t>(answer.Entries.size());
    // A short page doesn't end the list. With 50 rows in all, the first page moves the offset to
    // 50, and the next, empty one sets the flag.
    if (answer.Entries.empty()) endOfList_ = true;
    co_return std::move(answer.Entries);
}

RankDataSourceSelector& RankDataSourceSelector::Instance() {
    // Built on the first call; C++ guarantees this happens once even if several threads arrive
    // together.
    static RankDataSourceSelector instance;
    return instance;
}

// Each provider has its own repository and paging state, so scrolling one board doesn't move
// another. The two online ones differ only in the input mode they ask for.
RankDataSourceSelector::RankDataSourceSelector()
    : local_(std::make_shared<LeaderboardProvider>(std::make_shared<LocalLeaderboardRepository>())),
      onlineTouch_(std::make_shared<LeaderboardProvider>(std::make_shared<CirrovaLeaderboardRepository>("touch"))),
      onlineKeyboard_(
          std::make_shared<LeaderboardProvider>(std::make_shared<CirrovaLeaderboardRepository>("keyboard"))) {}

const std::shared_ptr<LeaderboardProvider>& RankDataSourceSelector::GetDataSource(RankPage page) {
    switch (page) {
    case RankPage::OnlineKeyboardLeaderBoard: return onlineKeyboard_;
    case RankPage::OnlineTouchLeaderBoard: return onlineTouch_;
    case RankPage::LocalLeaderBoard: return local_;
    case RankPage::ShareLink: Engine::Log::Error("Unknown RankPage: ShareLink"); return local_;
    }
    // Reached only by a value outside the enum, for instance one cast from an integer, as every
    // named page returns inside the switch.
    Engine::Log::Error("Unknown RankPage: {}", static_cast<std::int32_t>(page));
    return local_;
}

} // namespace Ranking
