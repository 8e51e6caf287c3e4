// Ranking leaderboards: rows of a chart's board from the local score database, the online
// service (through a sign-in seam; there is no cloud client yet) or a fixed shared-score result,
// paged 50 rows at a time.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ranking {

enum class RankPage : std::int32_t { LocalLeaderBoard = 0, OnlineTouchLeaderBoard = 1, OnlineKeyboardLeaderBoard = 2, ShareLink = 3 };

// Every failure that reaches the ranking screen; its message is shown as it stands.
class RankDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RankListItemData {
    Corvik::Storage::Model::ScoreModel ScoreModel;
    std::string UserName;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    static std::shared_ptr<RankListItemData> Create(std::int32_t rank, Corvik::Storage::Model::ScoreModel model);
};

using RankRows = std::vector<std::shared_ptr<RankListItemData>>;

struct LeaderboardQueryResult {
    RankRows Entries;
    std::shared_ptr<RankListItemData> MyselfEntry;
};

class ILeaderboardRepository {
public:
    virtual ~ILeaderboardRepository() = default;
    virtual bool SupportsMyselfEntry() const = 0;
    virtual bool IsRealTimeRepository() const = 0;
    virtual LeaderboardQueryResult LoadLeaderboard(const std::string& chartId, std::int32_t limit, std::int32_t offset,
                                                   bool withMyself) = 0;
};

// Every stored play of the chart, highest score first (runs on the caller's thread).
class LocalLeaderboardRepository final : public ILeaderboardRepository {
public:
    bool SupportsMyselfEntry() const override { return false; }
    bool IsRealTimeRepository() const override { return true; }
    LeaderboardQueryResult LoadLeaderboard(const std::string& chartId, std::int32_t limit, std::int32_t offset,
                                           bool withMyself) override;
};

// The online board of one input mode. Without a signed-in cloud client it refuses with the
// "web.need.login.tip" text and sends nothing.
class CirrovaLeaderboardRepository final : public ILeaderboardRepository {
public:
    explicit CirrovaLeaderboardRepository(std::string mode) : mode_(std::move(mode)) {}
    bool SupportsMyselfEntry() const override { return true; }
    bool IsRealTimeRepository() const override { return false; }
    LeaderboardQueryResult LoadLeaderboard(const std::string& chartId, std::int32_t limit, std::int32_t offset,
                                           bool withMyself) override;
    const std::string& Mode() const { return mode_; }

private:
    std::string mode_;
};

// A fixed answer (an opened score link) or a fixed failure, for every request.
class SingletonLeaderboardRepository final : public ILeaderboardRepository {
public:
    SingletonLeaderboardRepository(std::optional<LeaderboardQueryResult> result, std::exception_ptr error)
        : result_(std::move(result)), error_(std::move(error)) {}
    bool SupportsMyselfEntry() const override { return false; }
    bool IsRealTimeRepository() const override { return true; }
    LeaderboardQueryResult LoadLeaderboard(const std::string&, std::int32_t, std::int32_t, bool) override;

private:
    std::optional<LeaderboardQueryResult> result_;
    std::exception_ptr error_;
};

// Pages a repository 50 rows at a time; the end is known from an empty page.
class LeaderboardProvider {
public:
    static constexpr std::int32_t PAGE_LIMIT = 50;
    explicit LeaderboardProvider(std::shared_ptr<ILeaderboardRepository> repository) : repository_(std::move(repository)) {}
    bool SupportsMyselfEntry() const { return repository_->SupportsMyselfEntry(); }
    bool IsRealTime() const { return repository_->IsRealTimeRepository(); }
    // Failures arrive as RankDataException.
    RankRows ResetAndLoadFirstPage(const std::string& chartID);
    RankRows LoadMore();
    bool IsEndOfList() const { return endOfList_; }
    const std::shared_ptr<RankListItemData>& MyselfEntry() const { return myself_; }

private:
    LeaderboardQueryResult Load(std::int32_t offset, bool withMyself);
    std::shared_ptr<ILeaderboardRepository> repository_;
    std::string chartID_;
    std::int32_t nextIndex_ = 0;
    bool endOfList_ = false;
    std::shared_ptr<RankListItemData> myself_;
};

// One provider per ranking page for the whole run.
class RankDataSourceSelector {
public:
    static RankDataSourceSelector& Instance();
    // ShareLink or an unknown page logs "Unknown RankPage: …" and gives the local provider.
    LeaderboardProvider& GetDataSource(RankPage page);

private:
    RankDataSourceSelector();
    LeaderboardProvider local_;
    LeaderboardProvider onlineTouch_;
    LeaderboardProvider onlineKeyboard_;
};

} // namespace Ranking
