// The record index and the merge of a chart's two records.
#include "src/PlayerFile/PlayerFileScoreManager.h"

#include "tests/src/Ranking/TestCatalogue.h"

#include <gtest/gtest.h>

namespace {

using PlayerFile::PlayerFileScoreManager;
using RankingTests::Record;
using L = Model::SummaryLevel;
using St = Model::SummaryStatus;

// Checks the index that PlayerFileScoreManager builds over two record lists, an older (V2) and a
// current (V3) one. The manager works on the lists it is given, so tests fill them first, build
// the manager, and then look at both sides after a write. GetRecord answers with a merged record
// made for the caller, while GetV3RecordRaw hands out the list's own object. Charts must be in the
// catalogue for their ratings to be compared.
class ScoreManager : public testing::Test {
protected:
    void SetUp() override {
        RankingTests::InstallCatalogue({{"a", "10"}, {"b", "9"}, {"d742e989-92c4-4474-87ef-57b218d0fc41", "12.5"}});
    }
    std::shared_ptr<Model::SongRecordList> v2 = std::make_shared<Model::SongRecordList>();
    std::shared_ptr<Model::SongRecordList> v3 = std::make_shared<Model::SongRecordList>();
};

TEST_F(ScoreManager, MissingAndSingleRecords) {
    v3->push_back(Record("a", 990000, L::SS, {St::FullCombo}, 0.97));
    PlayerFileScoreManager m(v2, v3);
    EXPECT_EQ(m.GetRecord("none"), nullptr);
    EXPECT_FALSE(m.HasRecord("none"));
    const auto r = m.GetRecord("a");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->BestScore, 990000);
    EXPECT_EQ(r->BestAccuracy, 0.97);
    EXPECT_EQ(r->BestLevel, L::SS);
    EXPECT_EQ(r->AchievedStatus, std::vector<St>{St::FullCombo});
    EXPECT_EQ(r->Version, Model::ScoreVersion::V3);
    EXPECT_NE(r, v3->front()); // a new object
    // The raw call returns the object in the list, so a change to it reaches the save. A change to
    // the merged record does not.
    EXPECT_EQ(m.GetV3RecordRaw("a"), v3->front());
    EXPECT_FALSE(m.HasAnyV2Record());
}

// The result may match neither record: the score comes from V2, grade and accuracy from V3. SS
// beats S although its number is lower (2 against 3). Statuses are joined with V2's first, and
// Complete, which both have, appears once.
TEST_F(ScoreManager, MergeTakesEachFieldOnItsOwn) {
    v2->push_back(Record("a", 1004000, L::S, {St::FullCombo, St::Complete}, 0.99));
    v3->push_back(Record("a", 990000, L::SS, {St::Complete, St::AllPerfect}, 0.995));
    PlayerFileScoreManager m(v2, v3);
    const auto r = m.GetRecord("a");
    EXPECT_EQ(r->BestScore, 1004000);
    EXPECT_EQ(r->BestLevel, L::SS);
    EXPECT_EQ(r->BestAccuracy, 0.995);
    EXPECT_EQ(r->AchievedStatus, (std::vector<St>{St::FullCombo, St::Complete, St::AllPerfect}));
    // Counts charts, not records: two records of one chart make 1.
    EXPECT_EQ(m.GetRecordCount(), 1);
    EXPECT_TRUE(m.HasAnyV2Record());
}

TEST_F(ScoreManager, VersionFollowsTheCountingRating) {
    // Only a second-version record on a chart the table does not know, accepted by the migration.
    v2->push_back(Record("b", 1005000));
    // Equal V2 and V3 ratings (12.5 both) go to V3; a higher V2 rating gives V2.
    v2->push_back(Record("d742e989-92c4-4474-87ef-57b218d0fc41", 995000));
    v3->push_back(Record("d742e989-92c4-4474-87ef-57b218d0fc41", 850000));
    PlayerFileScoreManager m(v2, v3);
    EXPECT_EQ(m.GetRecord("b")->Version, Model::ScoreVersion::V3);
    EXPECT_EQ(m.GetRecord("d742e989-92c4-4474-87ef-57b218d0fc41")->Version, Model::ScoreVersion::V3);
    // Lowering the score from 850,000 to 800,000 puts the V3 rating below V2's 12.5. The manager
    // is not rebuilt, so GetRecord has to work out the version at the time of the call.
    m.GetV3RecordRaw("d742e989-92c4-4474-87ef-57b218d0fc41")->BestScore = 800000;
    EXPECT_EQ(m.GetRecord("d742e989-92c4-4474-87ef-57b218d0fc41")->Version, Model::ScoreVersion::V2);
}

TEST_F(ScoreManager, WritesKeepListsAndIndexTogether) {
    v2->push_back(Record("a", 1));
    v3->push_back(Record("a", 2));
    v3->push_back(Record("b", 3));
    PlayerFileScoreManager m(v2, v3);
    EXPECT_EQ(m.GetRecordCount(), 2);

    const auto first = m.GetV3RecordRaw("b");
    // Adding a chart that already has a V3 record changes nothing: the score 999 is ignored and
    // the same object stays in the list.
    m.TryAddV3Record(Record("b", 999));
    EXPECT_EQ(v3->size(), 2u);
    EXPECT_EQ(m.GetV3RecordRaw("b"), first);

    m.TryAddV3Record(Record("c", 5));
    EXPECT_EQ(v3->back()->BeatmapID, "c");
    // Chart "a" has a record in both lists but is listed once.
    std::vector<std::string> ids;
    for (const auto& r : m.GetAllRecords()) ids.push_back(*r->BeatmapID);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));

    // A predicate that matches nothing must leave all three charts indexed. The next one matches
    // "a" and has to remove it from both lists, or the chart would come back through the other.
    m.RemoveAllRecord([](const Model::SongRecord&) { return false; });
    EXPECT_EQ(m.GetRecordCount(), 3);
    m.RemoveAllRecord([](const Model::SongRecord& r) { return r.BeatmapID == "a"; });
    EXPECT_FALSE(m.HasRecord("a"));
    EXPECT_EQ(v2->size(), 0u);
    m.ClearAllRecord();
    EXPECT_EQ(m.GetRecordCount(), 0);
    EXPECT_TRUE(v3->empty());
}

// A chart may appear in both lists, but not twice in the same one, and a record needs an ID.
// Loading a save drops duplicates beforehand for this reason.
TEST_F(ScoreManager, RefusesRecordsItCannotIndex) {
    v3->push_back(Record("a", 1));
    v3->push_back(Record("a", 2));
    EXPECT_THROW(PlayerFileScoreManager(v2, v3), std::invalid_argument);
    // The duplicate is removed first, so the missing ID alone can cause the second refusal.
    v3->pop_back();
    v3->front()->BeatmapID.reset();
    EXPECT_THROW(PlayerFileScoreManager(v2, v3), std::invalid_argument);
}

} // namespace
