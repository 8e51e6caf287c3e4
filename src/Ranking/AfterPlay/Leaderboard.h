// Ranking leaderboards: rows of a chart's board from the local score database, the online
// service (through the cloud client, Integration::Cirrova) or a fixed shared-score result, paged
// 50 rows at a time.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Integration/CirrovaModels.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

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
    // The cause's message; the cause is kept as the inner exception.
    explicit RankDataException(std::exception_ptr cause);
    RankDataException(const std::string& message, std::exception_ptr cause)
        : std::runtime_error(message), inner_(std::move(cause)) {}
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

struct RankListItemData {
    Corvik::Storage::Model::ScoreModel ScoreModel;
    std::string UserName;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    static std::shared_ptr<RankListItemData> Create(std::int32_t rank, Corvik::Storage::Model::ScoreModel model);
    // An online record mapped into a score record (ID 0, the nickname as name, the modifiers
    // joined by ",", all three times its PlayedAt, its score id as OnlineID, the cloud replay
    // link when it names a replay).
    static std::shared_ptr<RankListItemData> Create(std::int32_t rank, const Integration::ScoreResponseModel& m);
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
    virtual Engine::Task<LeaderboardQueryResult> LoadLeaderboard(Engine::CancellationToken token, std::string chartId,
                                                                 std::int32_t limit, std::int32_t offset,
                                                                 bool withMyself) = 0;
};

// Every stored play of the chart, highest score first (runs on the caller's thread).
class LocalLeaderboardRepository final : public ILeaderboardRepository {
public:
    bool SupportsMyselfEntry() const override { return false; }
    bool IsRealTimeRepository() const override { return true; }
    Engine::Task<LeaderboardQueryResult> LoadLeaderboard(Engine::CancellationToken token, std::string chartId,
                                                         std::int32_t limit, std::int32_t offset,
                                                         bool withMyself) override;
};

// The online board of one input mode ("touch" or "keyboard"). Unless the cloud service is enabled
// and signed in it refuses with the "web.need.login.tip" text and sends nothing; rows of another
// chart are dropped but keep their places counted.
class CirrovaLeaderboardRepository final : public ILeaderboardRepository {
public:
    explicit CirrovaLeaderboardRepository(std::string mode) : mode_(std::move(mode)) {}
    bool SupportsMyselfEntry() const override { return true; }
    bool IsRealTimeRepository() const override { return false; }
    Engine::Task<LeaderboardQueryResult> LoadLeaderboard(Engine::CancellationToken token, std::string chartId,
                                                         std::int32_t limit, std::int32_t offset,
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
    Engine::Task<LeaderboardQueryResult> LoadLeaderboard(Engine::CancellationToken, std::string, std::int32_t,
                                                         std::int32_t, bool) override;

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
    // Failures arrive as RankDataException; a cancellation passes through as it is.
    Engine::Task<RankRows> ResetAndLoadFirstPage(std::string chartID, Engine::CancellationToken token = {});
    Engine::Task<RankRows> LoadMore(Engine::CancellationToken token = {});
    bool IsEndOfList() const { return endOfList_; }
    const std::shared_ptr<RankListItemData>& MyselfEntry() const { return myself_; }

private:
    Engine::Task<LeaderboardQueryResult> Load(Engine::CancellationToken token, std::int32_t offset, bool withMyself);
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
    const std::shared_ptr<LeaderboardProvider>& GetDataSource(RankPage page);

private:
    RankDataSourceSelector();
    std::shared_ptr<LeaderboardProvider> local_;
    std::shared_ptr<LeaderboardProvider> onlineTouch_;
    std::shared_ptr<LeaderboardProvider> onlineKeyboard_;
};

} // namespace Ranking
