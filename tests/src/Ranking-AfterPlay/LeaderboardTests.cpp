// Leaderboard pages from the score database, the fixed shared-score board and the online boards
// without a signed-in client.
#include "src/Ranking/AfterPlay/Leaderboard.h"

#include "src/Storage/VexStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Ranking;

// The local and fixed boards answer at once.
RankRows Get(Engine::Task<RankRows> task) {
    // Moving the task into GetResult rethrows the failure it carries, which the exception checks
    // further down rely on.
    EXPECT_TRUE(task.IsCompleted());
    return std::move(task).GetResult();
}

// Points the score store at two folders inside a temporary folder, so each test starts with no
// plays of its own.
class Boards : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "private");
        std::filesystem::create_directories(folder.Path() / "data");
        Storage::VexStore::SetFoldersForTesting({folder / "private", folder / "data"});
    }
    // TearDown runs before the fixture's members are destroyed, so the store is closed while its
    // folder still exists.
    void TearDown() override { Storage::VexStore::Dispose(); }
    // Scores rise with the index, so the play added last is the best. With a count of 57, p56
    // leads with 500000 + 56 * 1000 = 556000 and p0 closes the board with 500000.
    void AddPlays(const std::string& chart, int count) {
        for (int i = 0; i < count; ++i) {
            Corvik::Storage::Model::ScoreModel s;
            s.ChartID = chart;
            s.Username = "p" + std::to_string(i);
            s.Score = 500000 + i * 1000;
            Storage::VexStore::DataStore().AddScore(s);
        }
    }
    TestSupport::TempFolder folder{"boards"};
};

TEST_F(Boards, LocalBoardPagesFiftyAtATime) {
    AddPlays("c", 57);
    // Without the chart filter these three plays would make the second page ten rows long instead
    // of seven.
    AddPlays("other", 3);
    LeaderboardProvider provider(std::make_shared<LocalLeaderboardRepository>());
    const auto first = Get(provider.ResetAndLoadFirstPage("c"));
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front()->Rank, 1);
    EXPECT_EQ(first.front()->Score, 556000);
    EXPECT_EQ(first.front()->UserName, "p56");
    EXPECT_EQ(first.back()->Rank, 50);
    EXPECT_FALSE(provider.IsEndOfList());
    const auto second = Get(provider.LoadMore());
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(second.front()->Rank, 51);
    EXPECT_EQ(second.back()->Rank, 57);
    EXPECT_EQ(second.back()->Score, 500000);
    // A short page does not end the list. Only the empty page that follows it does.
    EXPECT_FALSE(provider.IsEndOfList());
    EXPECT_TRUE(Get(provider.LoadMore()).empty());
    EXPECT_TRUE(provider.IsEndOfList());

    // Starting again resets the end.
    EXPECT_EQ(Get(provider.ResetAndLoadFirstPage("none")).size(), 0u);
    // An empty first page does not set the end either; it takes an empty LoadMore.
    EXPECT_FALSE(provider.IsEndOfList());
    EXPECT_TRUE(Get(provider.LoadMore()).empty());
    EXPECT_TRUE(provider.IsEndOfList());
}

TEST_F(Boards, SharedScoreAndFailures) {
    Corvik::Storage::Model::ScoreModel shared;
    shared.Username = "friend";
    shared.Score = 990000;
    LeaderboardQueryResult one;
    one.Entries.push_back(RankListItemData::Create(1, shared));
    LeaderboardProvider link(std::make_shared<SingletonLeaderboardRepository>(one, nullptr));
    EXPECT_EQ(Get(link.ResetAndLoadFirstPage("any")).at(0)->UserName, "friend");
    EXPECT_EQ(Get(link.LoadMore()).size(), 1u); // the same row for every offset

    // This repository holds an exception instead of a result. The provider passes it on as a
    // RankDataException with the same text.
    LeaderboardProvider failing(std::make_shared<SingletonLeaderboardRepository>(
        std::nullopt, std::make_exception_ptr(std::runtime_error("network down"))));
    try {
        Get(failing.ResetAndLoadFirstPage("c"));
        ADD_FAILURE();
    } catch (const RankDataException& e) {
        EXPECT_STREQ(e.what(), "network down");
    }

    auto& selector = RankDataSourceSelector::Instance();
    EXPECT_FALSE(selector.GetDataSource(RankPage::OnlineTouchLeaderBoard)->IsRealTime());
    EXPECT_TRUE(selector.GetDataSource(RankPage::OnlineKeyboardLeaderBoard)->SupportsMyselfEntry());
    EXPECT_EQ(selector.GetDataSource(RankPage::ShareLink), selector.GetDataSource(RankPage::LocalLeaderBoard));
    // No client is signed in here, and Get expects a completed task, so the refusal has to come at
    // once rather than after a wait.
    EXPECT_THROW(Get(selector.GetDataSource(RankPage::OnlineTouchLeaderBoard)->ResetAndLoadFirstPage("c")), RankDataException);
}

} // namespace
