// Ranking leaderboards: the three sources and the pager.
#include "src/Ranking/AfterPlay/Leaderboard.h"

#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"

namespace Ranking {

std::shared_ptr<RankListItemData> RankListItemData::Create(std::int32_t rank, Corvik::Storage::Model::ScoreModel model) {
    auto row = std::make_shared<RankListItemData>();
    row->UserName = model.Username;
    row->Score = model.Score;
    row->Rank = rank;
    row->ScoreModel = std::move(model);
    return row;
}

LeaderboardQueryResult LocalLeaderboardRepository::LoadLeaderboard(const std::string& chartId, std::int32_t limit,
                                                                   std::int32_t offset, bool) {
    LeaderboardQueryResult result;
    auto plays = Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(chartId, offset, limit);
    std::int32_t i = 0;
    for (auto& play : plays) result.Entries.push_back(RankListItemData::Create(offset + ++i, std::move(play)));
    return result;
}

LeaderboardQueryResult CirrovaLeaderboardRepository::LoadLeaderboard(const std::string&, std::int32_t, std::int32_t,
                                                                     bool) {
    // No cloud client is signed in in this build.
    throw RankDataException(Translation::Lang::Get("web.need.login.tip"));
}

LeaderboardQueryResult SingletonLeaderboardRepository::LoadLeaderboard(const std::string&, std::int32_t, std::int32_t,
                                                                       bool) {
    if (error_) std::rethrow_exception(error_);
    return result_.value_or(LeaderboardQueryResult{});
}

LeaderboardQueryResult LeaderboardProvider::Load(std::int32_t offset, bool withMyself) {
    try {
        return repository_->LoadLeaderboard(chartID_, PAGE_LIMIT, offset, withMyself);
    } catch (const RankDataException&) {
        throw;
    } catch (const std::exception& e) {
        std::throw_with_nested(RankDataException(e.what()));
    }
}

RankRows LeaderboardProvider::ResetAndLoadFirstPage(const std::string& chartID) {
    chartID_ = chartID;
    myself_.reset();
    endOfList_ = false;
    auto answer = Load(0, SupportsMyselfEntry());
    if (SupportsMyselfEntry() && answer.MyselfEntry) myself_ = answer.MyselfEntry;
    nextIndex_ = static_cast<std::int32_t>(answer.Entries.size());
    return answer.Entries;
}

RankRows LeaderboardProvider::LoadMore() {
    const bool tryMyself = SupportsMyselfEntry() && !myself_;
    auto answer = Load(nextIndex_, tryMyself);
    if (tryMyself && answer.MyselfEntry) myself_ = answer.MyselfEntry;
    nextIndex_ += static_cast<std::int32_t>(answer.Entries.size());
    if (answer.Entries.empty()) endOfList_ = true;
    return answer.Entries;
}

RankDataSourceSelector& RankDataSourceSelector::Instance() {
    static RankDataSourceSelector instance;
    return instance;
}

RankDataSourceSelector::RankDataSourceSelector()
    : local_(std::make_shared<LocalLeaderboardRepository>()),
      onlineTouch_(std::make_shared<CirrovaLeaderboardRepository>("touch")),
      onlineKeyboard_(std::make_shared<CirrovaLeaderboardRepository>("keyboard")) {}

LeaderboardProvider& RankDataSourceSelector::GetDataSource(RankPage page) {
    switch (page) {
    case RankPage::OnlineKeyboardLeaderBoard: return onlineKeyboard_;
    case RankPage::OnlineTouchLeaderBoard: return onlineTouch_;
    case RankPage::LocalLeaderBoard: return local_;
    case RankPage::ShareLink: Engine::Log::Error("Unknown RankPage: ShareLink"); return local_;
    }
    Engine::Log::Error("Unknown RankPage: {}", static_cast<std::int32_t>(page));
    return local_;
}

} // namespace Ranking
