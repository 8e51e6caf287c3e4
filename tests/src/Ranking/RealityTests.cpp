// The rating curves at their check values and the Reality of small saves.
#include "src/Ranking/Reality.h"

#include "tests/src/Ranking/TestCatalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace Ranking;
using RankingTests::Record;
using St = Model::SummaryStatus;

TEST(RealityCurves, SecondVersionAtConstantTen) {
    // From 1,005,000 on the rating stays at the constant plus 1. At 700,000 it is still 700,000 /
    // 280,000 - 3.5 + 10 - 0.5 = 8.5, and one point less drops it to 0.
    const struct {
        std::int64_t score;
        double rating;
    } cases[] = {
        {1005000, 11.0}, {1010000, 11.0}, {995000, 10.3}, {980000, 9.5}, {700000, 8.5}, {699999, 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealityV2::Rating(10, c.score), c.rating) << c.score;
    // Exactly 9.5 at 980,000; just below it the single-precision quotient shows.
    EXPECT_EQ(RealityV2::Rating(10, 980000), 9.5);
    // Repeats the division in float and widens only the quotient. Dividing in double would give
    // slightly different last digits, and this comparison is exact.
    EXPECT_EQ(RealityV2::Rating(10, 979999), static_cast<double>(979999.0f / 280000.0f) - 3.5 + 10 - 0.5);
    EXPECT_NEAR(RealityV2::Rating(10, 979999), 9.4999964237, 1e-9);
    EXPECT_EQ(RealityV2::Rating(0.0005, 1005000), 0.0);
    EXPECT_GT(RealityV2::Rating(10, 1004999), 10.96); // the curve nears 1.5 but jumps there at 1,005,000
    EXPECT_LT(RealityV2::Rating(10, 1004999), 11.0);
}

TEST(RealityCurves, CurrentVersion) {
    // The rating is the constant itself at 850,000 and the constant plus 1.5 from 1,000,000 on. A
    // low constant bottoms out at 0: constant 2 at 650,000 rates 0, where constant 10 still gets
    // 1.75.
    const struct {
        double c;
        std::int64_t score;
        double rating;
    } cases[] = {
        {10, 1000000, 11.5}, {10, 1010000, 11.5}, {10, 850000, 10.0}, {10, 700000, 3.5},
        {10, 650000, 1.75},  {10, 599999, 0.0},   {2, 650000, 0.0},   {0.0009, 1000000, 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealityV3::Rating(c.c, c.score), c.rating) << c.c << " " << c.score;
    // The last 150,000 points up to a million are worth 1.5, or 0.00001 each, so one point short
    // of 11.5 is 11.49999.
    EXPECT_NEAR(RealityV3::Rating(10, 999999), 11.49999, 1e-9);
}

TEST(RealityTable, HoldsTheKnownChartsAndBuiltInCharts) {
    const auto& table = RealityV2::Instance().Repository();
    const std::pair<const char*, double> rows[] = {
        {"364be32e-f685-4efb-80b5-64281c93939d", 1},    {"858f698c-4bd9-40f0-aa8b-793021e0c550", 7.5},
        {"d742e989-92c4-4474-87ef-57b218d0fc41", 12.2}, {"6252f7c4-8eae-4b59-a22f-9f142f904029", 12.3},
        {"1104f25d-2493-4bc7-9172-b262d36488ac", 0},    {"f8d4b1e6-3c9a-4f07-a2d5-6e0b8c4f9a31", 11.6},
    };
    for (const auto& [id, c] : rows) {
        // Exists is checked apart from Get, because Get returns 0 both for a chart held with
        // constant 0 and for an unknown one.
        EXPECT_TRUE(table.Exists(id)) << id;
        EXPECT_EQ(table.Get(id), c) << id;
    }
    EXPECT_FALSE(table.Exists("00000000-0000-4000-8000-000000000000"));
    EXPECT_EQ(table.Get("00000000-0000-4000-8000-000000000000"), 0.0);
}

class RealityOfSave : public testing::Test {
protected:
    void SetUp() override {
        // The two charts with long ids get constants that differ from the V2 table, 10 against 7.5
        // and 12.5 against 12.2, so a rating tells which source it used.
        std::vector<std::pair<std::string, std::string>> charts = {
            {"ten", "10"}, {"zero", "0.0005"}, {"858f698c-4bd9-40f0-aa8b-793021e0c550", "10"},
            {"d742e989-92c4-4474-87ef-57b218d0fc41", "12.5"}};
        // The charts c0 to c24 get the constants 1 to 25.
        for (int i = 0; i < 25; ++i) charts.emplace_back("c" + std::to_string(i), std::to_string(i + 1));
        RankingTests::InstallCatalogue(charts);
    }
    // Rates the save and passes on the flag that tells whether every counted rating is of the
    // current kind.
    double Of(bool& all) {
        // Starts as true so that the check below proves Reality sets it.
        bool overflow = true;
        const double r = RealityCalculator::Reality(save, overflow, all);
        EXPECT_FALSE(overflow);
        return r;
    }
    Model::PlayerFileModel save;
};

TEST_F(RealityOfSave, EmptySaveIsZero) {
    bool all = false;
    EXPECT_EQ(Of(all), 0.0);
    EXPECT_TRUE(all);
}

TEST_F(RealityOfSave, OneTopRecordCountsAsATwentieth) {
    save.SongRecordsV3->push_back(Record("ten", 1000000));
    bool all = false;
    // A single rating of 10 + 1.5 = 11.5 is still divided by 20, not by the number of records.
    EXPECT_DOUBLE_EQ(Of(all), 0.575);
    EXPECT_TRUE(all);
}

TEST_F(RealityOfSave, MigratedSecondVersionTopRecordCounts) {
    // Table constant 7.5, catalogue constant 10: V2 gives 8.5, the migration 11.5.
    save.SongRecordsV2->push_back(Record("858f698c-4bd9-40f0-aa8b-793021e0c550", 1005000));
    bool all = false;
    // The chart counts once, with the better of its two ratings: 11.5 from the migration rather
    // than 8.5 from V2.
    EXPECT_DOUBLE_EQ(Of(all), 11.5 / 20);
    EXPECT_TRUE(all);
    EXPECT_DOUBLE_EQ(RealityV2::Instance().GetRecordRating(*save.SongRecordsV2->front()), 8.5);
}

TEST_F(RealityOfSave, MigrationAcceptsAllPerfectOrFullAccuracy) {
    const auto id = "858f698c-4bd9-40f0-aa8b-793021e0c550";
    // Without a status and with the default accuracy of 0.9, a score of 990,000 is not enough; the
    // next two lines each add one sufficient reason.
    EXPECT_FALSE(RealityV2Migration::Instance().Accept(*Record(id, 990000)));
    EXPECT_TRUE(RealityV2Migration::Instance().Accept(*Record(id, 990000, Model::SummaryLevel::S, {St::AllPerfect})));
    EXPECT_TRUE(RealityV2Migration::Instance().Accept(*Record(id, 990000, Model::SummaryLevel::S, {}, 1.0)));
    // A top score does not help a chart that is not in the catalogue.
    EXPECT_FALSE(RealityV2Migration::Instance().Accept(*Record("unknown", 1005000)));
}

TEST_F(RealityOfSave, EqualRatingsGoToTheNewerAlgorithm) {
    // Table constant 12.2 at 995,000 rates 12.5 under V2; catalogue constant 12.5 at 850,000 rates
    // 12.5 under V3.
    const auto id = "d742e989-92c4-4474-87ef-57b218d0fc41";
    save.SongRecordsV2->push_back(Record(id, 995000));
    save.SongRecordsV3->push_back(Record(id, 850000));
    ASSERT_NEAR(RealityV2::Instance().GetRecordRating(*save.SongRecordsV2->front()), 12.5, 1e-9);
    bool all = false;
    EXPECT_NEAR(Of(all), 12.5 / 20, 1e-12);
    EXPECT_TRUE(all); // the V3 rating counts

    RealityCalculator::Combined combined;
    const auto r = save.SongRecordsV2->front();
    RealityCalculator::MergeRealityLists(combined, {{r, 9.0, RealitySource::V2}});
    // The V3 rating is lower by 0.0000005 and still replaces the V2 one: so small a gap counts as
    // equal.
    RealityCalculator::MergeRealityLists(combined, {{r, 9.0 - 5e-7, RealitySource::V3}});
    EXPECT_EQ(combined.Entries.at(id).Source, RealitySource::V3);
    // A clearly lower rating leaves the entry alone, and after three merges the chart still has
    // one place in Order.
    RealityCalculator::MergeRealityLists(combined, {{r, 8.0, RealitySource::V2Migration}});
    EXPECT_EQ(combined.Entries.at(id).Source, RealitySource::V3);
    EXPECT_EQ(combined.Order.size(), 1u);
}

TEST_F(RealityOfSave, OnlyTheTwentyBestCount) {
    double expected = 0;
    for (int i = 0; i < 25; ++i) {
        save.SongRecordsV3->push_back(Record("c" + std::to_string(i), 1000000));
        // Leaves out c0 to c4, the lowest five. The rest rate 7.5 to 26.5, which makes 340 in all
        // and a Reality of 17.
        if (i >= 5) expected += (i + 1 + 1.5);
    }
    bool all = false;
    EXPECT_NEAR(Of(all), expected / 20, 1e-12);
    EXPECT_TRUE(all);

    // One second-version rating among the top 20 makes the bar mixed.
    save.SongRecordsV2->push_back(Record("858f698c-4bd9-40f0-aa8b-793021e0c550", 1004000));
    // Only the flag matters here. The added record is not migrated and rates above 7.5, the lowest
    // of the twenty, so it pushes that one out.
    Of(all);
    EXPECT_FALSE(all);
}

TEST_F(RealityOfSave, ConstantBelowAThousandthRatesZeroEverywhere) {
    // Everything but the constant is at its best, so the zeros can come only from the constant.
    auto r = Record("zero", 1005000, Model::SummaryLevel::R, {St::AllPerfect}, 1.0);
    EXPECT_EQ(RealityV3::Instance().GetRecordRating(*r), 0.0);
    EXPECT_EQ(RealityV2Migration::Instance().GetRecordRating(*r), 0.0);
    EXPECT_EQ(RealityV2::Rating(0.0005, 1005000), 0.0);
}

TEST(RealityRounding, TwoDecimalsHalvesToEven) {
    // 10.125 is exact in binary and so a true tie, which goes to the even digit 2.
    EXPECT_DOUBLE_EQ(RealityCalculator::Round2(10.125), 10.12);
    EXPECT_DOUBLE_EQ(RealityCalculator::Round2(0.575), 0.57); // 0.575 is stored just below the half
    // Rounded in one step; going through 11.345 first could end at 11.35.
    EXPECT_DOUBLE_EQ(RealityCalculator::Round2(11.3449), 11.34);
}

} // namespace
