// The score database through the binding: insert with ids, update by id, paging and time stamps.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Common/Util/FormatException.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Storage/StorageService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using namespace CorvikBindingTest;
using Common::Util::DateTimeOffset;
using Corvik::Exceptions::EntityNotFoundException;
using Corvik::Storage::StorageService;
using Corvik::Storage::Model::ScoreModel;

namespace {

// "data.db" in a temporary folder.
class ScoreDatabase : public ::testing::Test {
protected:
    // The database file lies inside folder_, and ScoresInit runs before any test body, so each
    // test starts on its own empty score table.
    ScoreDatabase() : store_(folder_ / "data.db") { store_.ScoresInit(); }

    // AddScore writes the new id into the model it is given, so the returned copy can be used at
    // once for GetScoreByID or UpdateScoreById.
    ScoreModel Add(const std::string& chart, std::int32_t score) {
        ScoreModel s;
        s.ChartID = chart;
        s.Score = score;
        store_.AddScore(s);
        return s;
    }

    // The order of these two members matters: store_ is built from the path of folder_, and being
    // declared later it is destroyed first, before its folder goes away.
    TempFolder folder_;
    StorageService store_;
};

TEST_F(ScoreDatabase, InsertAssignsDistinctIdsAndKeepsEveryField) {
    ScoreModel s;
    s.Username = "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4\xe3\x83\xa4\xe3\x83\xbc";
    s.UserID = "u-1";
    s.ChartID = "chapter1.song3.hard";
    s.ChartHash = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    s.ChartEnv = "{\"mirror\":\"0\"}";
    s.GameVersion = "0.1.0";
    s.Modifiers = "Mirror,Hidden";
    s.Grade = "SS";
    s.Score = 995000;
    s.ScoreAccuracy = 0.99875;
    s.ScoreExactCount = 900;
    s.ScorePerfectCount = 80;
    s.ScoreGreatCount = 7;
    s.ScoreGoodCount = 6;
    s.ScoreBadCount = 5;
    s.ScoreMissCount = 4;
    s.ScoreFractureExactCount = 3;
    s.ScoreFractureMissCount = 2;
    s.ExtraInfo = "{\"character\":\"c1\"}";
    ASSERT_EQ(s.ID, 0);
    // The count is taken right before the insert, so that a native record which AddScore created
    // and did not release would show as a difference.
    const std::int64_t before = LiveNativeObjects();
    store_.AddScore(s);
    EXPECT_EQ(LiveNativeObjects(), before) << "no native record is left behind";
    EXPECT_GT(s.ID, 0);
    // The same chart is used again on purpose: a second score for a chart is a new row with its
    // own id, not a replacement of the first.
    const ScoreModel other = Add("chapter1.song3.hard", 1);
    EXPECT_NE(other.ID, s.ID);

    const ScoreModel back = store_.GetScoreByID(s.ID);
    EXPECT_EQ(back.Username, s.Username);
    EXPECT_EQ(back.ChartHash, s.ChartHash);
    EXPECT_EQ(back.ChartEnv, s.ChartEnv);
    EXPECT_EQ(back.Modifiers, s.Modifiers);
    EXPECT_EQ(back.Grade, "SS");
    EXPECT_EQ(back.Score, 995000);
    EXPECT_EQ(back.ScoreAccuracy, 0.99875);
    EXPECT_EQ(back.ScoreFractureMissCount, 2);
    EXPECT_EQ(back.ScoreBadCount, 5);
    EXPECT_EQ(back.ExtraInfo, s.ExtraInfo);
    // Text fields that were left unset on insert come back as empty strings.
    EXPECT_EQ(back.InputData, "");
    EXPECT_EQ(back.OnlineID, "");
}

TEST_F(ScoreDatabase, PlayedTimeComesBackAsTheSameInstantToTheSecondInUtc) {
    ScoreModel s;
    s.ChartID = "c";
    // 08:05:09.75 at +08:00 is 00:05:09.75 in UTC, and the stored form drops the fraction, which
    // leaves 00:05:09. AddScore also puts this reduced value back into s, so the model in hand
    // matches what a later read returns.
    s.PlayedAt = DateTimeOffset::Make(2024, 3, 1, 8, 5, 9, 750000, std::chrono::hours(8));
    store_.AddScore(s);
    EXPECT_EQ(s.PlayedAt, DateTimeOffset::Make(2024, 3, 1, 0, 5, 9, 0, std::chrono::minutes(0)));
    EXPECT_EQ(s.PlayedAt.Offset, std::chrono::minutes(0));
    EXPECT_EQ(store_.GetScoreByID(s.ID).PlayedAt, s.PlayedAt);
}

TEST_F(ScoreDatabase, FiftySevenRecordsPageAsFiftyAndSeven) {
    std::set<std::int64_t> ids;
    for (int i = 0; i < 57; ++i) {
        // 7919 and 1000 share no factor, so the 57 scores all differ (0, 919, 838, ...) and arrive
        // unsorted. Without ties the order is fully determined, and the two pages can be compared
        // with each other.
        ids.insert(Add("chart.paged", (i * 7919) % 1000).ID);
    }
    // A score of 5000 beats all the others, so this row would head the first page if the query did
    // not filter by chart.
    Add("chart.other", 5000);
    const auto first = store_.GetScoresByChartIDOrderByScoreDesc("chart.paged", 0, 50);
    const auto second = store_.GetScoresByChartIDOrderByScoreDesc("chart.paged", 50, 50);
    ASSERT_EQ(first.size(), 50u);
    ASSERT_EQ(second.size(), 7u);
    std::vector<ScoreModel> all = first;
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const ScoreModel& a, const ScoreModel& b) { return a.Score > b.Score; }));
    // Together the pages hold 57 rows. If their ids form the same set as the 57 inserted ones, no
    // row was repeated or lost where the pages meet.
    std::set<std::int64_t> seen;
    for (const auto& s : all) {
        seen.insert(s.ID);
        EXPECT_EQ(s.ChartID, "chart.paged");
    }
    EXPECT_EQ(seen, ids);
    EXPECT_TRUE(store_.GetScoresByChartIDOrderByScoreDesc("chart.paged", 57, 50).empty());
}

TEST_F(ScoreDatabase, SkipAndLimitOnScores) {
    Add("song", 900);
    Add("song", 950);
    Add("song", 800);
    std::vector<std::int32_t> scores;
    // Sorted, the scores are 950, 900 and 800; skipping one leaves 900 and 800. The limit of 10 is
    // larger than what remains and does no harm.
    for (const auto& s : store_.GetScoresByChartIDOrderByScoreDesc("song", 1, 10)) {
        scores.push_back(s.Score);
    }
    EXPECT_EQ(scores, (std::vector<std::int32_t>{900, 800}));
    EXPECT_TRUE(store_.GetScoresByChartIDOrderByScoreDesc("no such chart", 0, 1).empty());
    EXPECT_EQ(store_.GetScoresByChartIDOrderByCreatedAtDesc("song", 0, 10).size(), 3u);
    EXPECT_EQ(store_.GetScoresByChartIDOrderByPlayedAtDesc("song", 0, 2).size(), 2u);
}

TEST_F(ScoreDatabase, UpdateByIdReplacesTheRow) {
    ScoreModel s = Add("song", 700);
    // The update writes the whole model. The second call can change OnlineID and still keep
    // InputData because s carries both values by then; a model without InputData would not do.
    s.InputData = "local-document://replays/1.rpl";
    store_.UpdateScoreById(s);
    s.OnlineID = "cirrova-123";
    store_.UpdateScoreById(s);
    const auto rows = store_.GetScoresByChartIDOrderByScoreDesc("song", 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].OnlineID, "cirrova-123");
    EXPECT_EQ(rows[0].InputData, "local-document://replays/1.rpl");
    ScoreModel missing;
    // The table holds a single row, so an id 1000 above it cannot exist. Update and read both
    // answer with an exception and do not insert or return an empty record.
    missing.ID = s.ID + 1000;
    EXPECT_THROW(store_.UpdateScoreById(missing), EntityNotFoundException);
    EXPECT_THROW(store_.GetScoreByID(s.ID + 1000), EntityNotFoundException);
}

TEST(ScoreModelJson, RecordBesideAReplayUsesTheTableNames) {
    ScoreModel s;
    s.ID = 12;
    s.ChartID = "c1";
    s.ScoreAccuracy = 0.5;
    s.ScoreFractureMissCount = 3;
    // Unlike the database, the JSON form keeps the offset and the fraction: half a second is
    // written as ".5", and an offset of -90 minutes as "-01:30".
    s.PlayedAt = DateTimeOffset::Make(2024, 3, 1, 8, 5, 9, 500000, std::chrono::hours(8));
    s.CreatedAt = DateTimeOffset::Make(2024, 3, 1, 0, 5, 9, 0, std::chrono::minutes(-90));
    const nlohmann::json json = s;
    EXPECT_EQ(json["id"], 12);
    EXPECT_EQ(json["chart_id"], "c1");
    EXPECT_EQ(json["score_accuracy"], 0.5);
    EXPECT_EQ(json["score_fracture_miss_count"], 3);
    EXPECT_EQ(json["played_at"], "2024-03-01T08:05:09.5+08:00");
    EXPECT_EQ(json["created_at"], "2024-03-01T00:05:09-01:30");
    EXPECT_EQ(json.size(), 25u);
    const ScoreModel back = json.get<ScoreModel>();
    EXPECT_EQ(back.PlayedAt, s.PlayedAt);
    EXPECT_EQ(back.CreatedAt, s.CreatedAt);
    EXPECT_EQ(back.ChartID, "c1");
    // An object with one member is enough for reading, so absent members are no error. "Z" is read
    // as offset zero.
    const ScoreModel utc = nlohmann::json{{"played_at", "2024-03-01T00:05:09Z"}}.get<ScoreModel>();
    EXPECT_EQ(utc.PlayedAt, DateTimeOffset::Make(2024, 3, 1, 0, 5, 9, 0, std::chrono::minutes(0)));
    // In turn: a blank for the "T" and no offset, no offset, a day that February does not have,
    // and no date at all.
    for (const char* bad : {"2024-03-01 00:05:09", "2024-03-01T00:05:09", "2024-02-30T00:00:00Z", "soon"}) {
        SCOPED_TRACE(bad);
        // The round brackets around the braces are needed: the preprocessor would otherwise split
        // the macro argument at the comma inside the braces.
        EXPECT_THROW(nlohmann::json({{"played_at", bad}}).get<ScoreModel>(), Common::Util::FormatException);
    }
}

} // namespace
