// The player card: value, bar, star and playback look; no online value is ever made up.
#include "src/Ranking/Screens/RealityCard.h"

#include "tests/src/Ranking/TestCatalogue.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace Ranking;
using RankingTests::Record;
using St = Model::SummaryStatus;

// Walks one save through the card's states in order: empty, then with three records, then with an
// online value, then loading. Each later expectation builds on the records pushed before it.
TEST(RealityCard, ValueBarAndStar) {
    RankingTests::InstallCatalogue({{"easy", "5"}, {"mid", "9.5"}, {"hard", "12.1"}});
    Model::PlayerFileModel save;
    save.Nickname = "";
    auto look = RealityCard::Default(save, std::nullopt, false);
    EXPECT_EQ(look.Name, "Guest");
    EXPECT_EQ(look.Value, "0.00");
    EXPECT_TRUE(look.AllCurrentBar);
    EXPECT_EQ(look.Star, -1);

    save.Nickname = "Aster";
    save.SongRecordsV3->push_back(Record("easy", 1000000, Model::SummaryLevel::R, {St::RhythmOfRain}));
    save.SongRecordsV3->push_back(Record("mid", 990000, Model::SummaryLevel::SS, {St::AllPerfect}));
    save.SongRecordsV3->push_back(Record("hard", 990000, Model::SummaryLevel::SS, {St::FullCombo}));
    look = RealityCard::Default(save, std::nullopt, false);
    EXPECT_EQ(look.Star, 1); // the hardest perfect chart is 9.5; the 12.1 one was not perfect
    // Each record adds its chart level plus a bonus, 1.5 for a score of 1000000 and 1.4 for
    // 990000. The sum 30.9 is divided by 20 although only three records exist, giving 1.545. That
    // is a rounding tie, so the expected text goes through fmt instead of being a literal.
    const double local = (5 + 1.5 + 9.5 + 1.4 + 12.1 + 1.4) / 20;
    EXPECT_EQ(look.Value, fmt::format("{:.2f}", local));

    // Only a value really fetched can raise the card; a lower one changes nothing.
    EXPECT_EQ(RealityCard::Default(save, 20.0, false).Value, "20.00");
    EXPECT_EQ(RealityCard::Default(save, 0.5, false).Value, look.Value);
    // While loading, the value stays empty even though the save could already supply a local one.
    const auto loading = RealityCard::Default(save, std::nullopt, true);
    EXPECT_TRUE(loading.Loading);
    EXPECT_TRUE(loading.Value.empty());

    const auto playback = RealityCard::Playback("", "Playback");
    EXPECT_EQ(playback.Name, "Guest");
    EXPECT_EQ(playback.Value, "Playback");
    EXPECT_EQ(playback.Star, -1);
}

} // namespace

#include "src/Ranking/Screens/ShareLink.h"

namespace {

// Availability needs a report, a score model in it and a non-empty online id, so the test adds one
// at a time until the answer turns true.
TEST(ShareLink, OnlyPlaysWithAnOnlineIdAndEncodedIds) {
    Ranking::ResultReport report;
    EXPECT_FALSE(Ranking::ShareLink::IsShareAvailable(nullptr));
    EXPECT_FALSE(Ranking::ShareLink::IsShareAvailable(&report));
    report.ScoreModel = std::make_shared<Corvik::Storage::Model::ScoreModel>();
    EXPECT_FALSE(Ranking::ShareLink::IsShareAvailable(&report));
    report.ScoreModel->OnlineID = "s-42";
    EXPECT_TRUE(Ranking::ShareLink::IsShareAvailable(&report));
    EXPECT_EQ(Ranking::ShareLink::ScoreLink("s-42"), "https://orvane.game/scores/s-42");
    // The slash, space and question mark are escaped and the dots are kept, so the whole id stays
    // one path segment. The second argument replaces the host.
    EXPECT_EQ(Ranking::ShareLink::ScoreLink("../a b?x", "scores.example"), "https://scores.example/scores/..%2Fa%20b%3Fx");
}

} // namespace
