// The droplet summary of a play: base value and factors from the play and the service's answer,
// the panel's lines, the balance that stops at the cap, and when the counting ends.
#include "src/Garden/GardenResult.h"

#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Garden::GardenResult;
using Translation::Lang;

// Checks the droplet summary in two halves: SummaryGarden turns play facts and the service's
// answer into a base, four ordered factors and a balance, and the text functions format such a
// list. The total is the service's figure passed through, not the product of base and factors.
TEST(GardenResultTest, BaseAndFactorsFollowThePlay) {
    struct Case {
        const char* name;
        GardenResult::PlayFacts play;
        double random;
        double base;
        // Order: score, duration, random, character. The score factor fits 4 x (score / 1000000 -
        // 0.5)^1.3 with the bracket kept at 0.01 or more: 750000 gives 4 x 0.25^1.3 = 0.65975.
        // Duration fits (seconds / 120)^0.3.
        double factors[4];
    } cases[] = {
        {"full score, 240 s", {13.7, 1000000, 240, 1.0f}, 1.1, 0.73431, {1.62450, 1.23114, 1.1, 1}},
        {"below half a million floors the score", {13.0, 400000, 120, 1.25f}, 0.9, 0.73431, {0.010048, 1, 0.9, 1.25}},
        {"half a million exactly", {5.99, 500000, 60, 1.0f}, 1.0, 0.57964, {0.010048, 0.81225, 1, 1}},
        {"difficulty zero", {0.4, 750000, 120, 1.0f}, 1.0, 0.5, {0.65975, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = GardenResult::SummaryGarden(c.play, {42.5, c.random}, 10, 100);
        // Only the whole part of the difficulty shows: 13.7 and 13.0 share one base.
        EXPECT_NEAR(list.Base, c.base, 5e-5);
        EXPECT_DOUBLE_EQ(list.Total, 42.5);
        EXPECT_DOUBLE_EQ(list.SrcDroplet, 10);
        EXPECT_DOUBLE_EQ(list.MaxDroplet, 100);
        ASSERT_EQ(list.Factors.size(), 4u);
        const char* titles[] = {"droplet.result.score", "droplet.result.chart.duration", "droplet.result.random",
                                "droplet.result.character"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list.Factors[i].Section, Lang::Get(titles[i]));
            EXPECT_NEAR(list.Factors[i].Factor, c.factors[i], 5e-5) << i;
        }
    }
}

TEST(GardenResultTest, LinesAndBalanceAsShown) {
    struct Case {
        double factor;
        const char* shown;
    } lines[] = {{1.2345, "+23.45 %"}, {0.9, "-10.00 %"}, {1, "+0.00 %"}, {4 * std::pow(0.01, 1.3), "-99.00 %"}};
    // The shown value is (factor - 1) x 100 with its sign, so 0.9 reads -10.00.
    for (const auto& line : lines)
        EXPECT_EQ(GardenResult::FactorLine({"T", line.factor}), std::string("T ") + line.shown);

    GardenResult::ResultList list;
    list.Base = 0.7343;
    list.SrcDroplet = 90;
    list.MaxDroplet = 100;
    list.Total = 25;
    EXPECT_EQ(GardenResult::BaseLine(list), Lang::Get("droplet.result.base") + " 0.73");
    EXPECT_EQ(GardenResult::BalanceText(list, 0), "90.00/100.00");
    // 90 + 25 x 0.2 = 95; at 1 the sum would be 115 and stops at the cap of 100.
    EXPECT_EQ(GardenResult::BalanceText(list, 0.2), "95.00/100.00");
    EXPECT_EQ(GardenResult::BalanceText(list, 1), "100.00/100.00");
    EXPECT_DOUBLE_EQ(GardenResult::CountingEnd(4), 2.0);
    EXPECT_DOUBLE_EQ(GardenResult::CountingEnd(0), 1.6);
}

} // namespace
