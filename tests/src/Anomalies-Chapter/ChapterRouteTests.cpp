// The boss route test of the chapter gate charts: the decision over the target notes against the
// boss locks, the episode read and Nightmare alone; the distance counters of the two routes; the end
// of the play; a retry keeping the route of an earlier attempt.
#include "src/Anomalies/Providers/HyperMemoriesRoute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Anomalies::HyperMemoriesRoute;
using Status = HyperMemoriesRoute::AnomalyStatus;
using Note = HyperMemoriesRoute::TargetNote;
using GamePlay::HitStatus;
using GamePlay::JudgeLevel;

// The last note was never hit or judged as passed, yet it counts as missed like the other two, so
// the first test does not depend on HitStatus::Missed alone.
const std::vector<Note> kAllMissed{{JudgeLevel::Miss, HitStatus::Missed},
                                   {JudgeLevel::Miss, HitStatus::Missed},
                                   {JudgeLevel::Miss, HitStatus::UnHit}};
const std::vector<Note> kAllGoodOrBetter{{JudgeLevel::Good, HitStatus::Completed},
                                         {JudgeLevel::Perfect, HitStatus::Completed},
                                         {JudgeLevel::Exact, HitStatus::Completed}};
// One hit and one miss fail both note tests, which makes this the stretch for cases where no route
// may open whatever the locks say.
const std::vector<Note> kMixed{{JudgeLevel::Exact, HitStatus::Completed}, {JudgeLevel::Miss, HitStatus::Missed}};
// A held note still in its hold counts as hit whatever its judge level; a Bad does not.
const std::vector<Note> kHeld{{JudgeLevel::Miss, HitStatus::Keep}, {JudgeLevel::Perfect, HitStatus::Completed}};
// The Bad note was completed, so the stretch is not all missed, and it is below Good, so it is not
// all good either: it falls between the two tests.
const std::vector<Note> kBad{{JudgeLevel::Bad, HitStatus::Completed}, {JudgeLevel::Perfect, HitStatus::Completed}};
const std::vector<Note> kNone{};

// The rows pin this rule: with the first-play mark and without Nightmare alone, an all-missed
// stretch enters Zidazodaveve while that boss is locked, and an all-good one enters Contrasty
// Angels while that boss is locked and the episode is read. When neither applies the filters go
// off. Nightmare alone blocks both routes but keeps the filters as long as the mark is held.
struct RouteCase {
    const char* name;
    // Points to one of the vectors above, which live as long as the program, so copying a case for
    // each test does not copy its notes.
    const std::vector<Note>* notes;
    bool canUnlockBoss;
    bool zidazodaveveUnlocked;
    bool contrastyUnlocked;
    bool episodeRead;
    bool nightmareOnly;
    Status entered;
    bool disableFilters;
};

// Columns: notes, first-play mark held, Zidazodaveve unlocked, Contrasty Angels unlocked, episode
// read, Nightmare alone → route entered, filters switched off.
const RouteCase kRouteTable[] = {
    {"missed_locked_unread", &kAllMissed, true, false, false, false, false, Status::Zidazodaveve, false},
    {"missed_locked_read", &kAllMissed, true, false, false, true, false, Status::Zidazodaveve, false},
    {"missed_locked_nightmare", &kAllMissed, true, false, false, true, true, Status::None, false},
    {"missed_unlocked_read", &kAllMissed, true, true, true, true, false, Status::None, true},
    {"missed_unlocked_unread", &kAllMissed, true, true, true, false, false, Status::None, true},
    {"missed_unlocked_nightmare", &kAllMissed, true, true, true, false, true, Status::None, false},
    {"good_locked_read", &kAllGoodOrBetter, true, false, false, true, false, Status::ContrastyAngels, false},
    {"good_locked_unread", &kAllGoodOrBetter, true, false, false, false, false, Status::None, true},
    {"good_locked_read_nightmare", &kAllGoodOrBetter, true, false, false, true, true, Status::None, false},
    {"good_locked_unread_nightmare", &kAllGoodOrBetter, true, false, false, false, true, Status::None, false},
    {"good_unlocked_read", &kAllGoodOrBetter, true, true, true, true, false, Status::None, true},
    {"good_unlocked_unread", &kAllGoodOrBetter, true, true, true, false, false, Status::None, true},
    {"good_unlocked_nightmare", &kAllGoodOrBetter, true, true, true, true, true, Status::None, false},
    {"mixed_locked_read", &kMixed, true, false, false, true, false, Status::None, true},
    {"mixed_locked_unread", &kMixed, true, false, false, false, false, Status::None, true},
    {"mixed_unlocked_read", &kMixed, true, true, true, true, false, Status::None, true},
    {"mixed_locked_nightmare", &kMixed, true, false, false, true, true, Status::None, false},
    {"mixed_unlocked_nightmare", &kMixed, true, true, true, false, true, Status::None, false},
    // Each test reads only its own boss's lock.
    {"missed_only_contrasty_unlocked", &kAllMissed, true, false, true, false, false, Status::Zidazodaveve, false},
    {"good_only_zidazodaveve_unlocked", &kAllGoodOrBetter, true, true, false, true, false, Status::ContrastyAngels,
     false},
    {"missed_only_zidazodaveve_unlocked", &kAllMissed, true, true, false, true, false, Status::None, true},
    {"held_counts_as_hit", &kHeld, true, false, false, true, false, Status::ContrastyAngels, false},
    {"bad_is_not_good", &kBad, true, false, false, true, false, Status::None, true},
    // An empty stretch passes the first test.
    {"empty_stretch", &kNone, true, false, false, true, false, Status::Zidazodaveve, false},
    // Before the first play's mark there is no route, and even Nightmare loses its filters.
    {"first_play_missed", &kAllMissed, false, false, false, false, false, Status::None, true},
    {"first_play_good", &kAllGoodOrBetter, false, false, false, true, false, Status::None, true},
    {"first_play_nightmare", &kAllMissed, false, false, false, false, true, Status::None, true},
};

class RouteTable : public testing::TestWithParam<RouteCase> {};

// Each case gets a new route object, because Decide leaves its result in it. Only on a fresh one
// must Status equal what was just entered; after an earlier attempt the two can differ, as the
// retry test shows.
TEST_P(RouteTable, DecidesTheRouteAndTheFilters) {
    const RouteCase& c = GetParam();
    HyperMemoriesRoute route;
    HyperMemoriesRoute::Facts facts;
    facts.CanUnlockBoss = c.canUnlockBoss;
    facts.ZidazodaveveUnlocked = c.zidazodaveveUnlocked;
    facts.ContrastyAngelsUnlocked = c.contrastyUnlocked;
    facts.EpisodeRead = c.episodeRead;
    facts.NightmareOnly = c.nightmareOnly;
    const auto decision = route.Decide(*c.notes, facts);
    EXPECT_EQ(decision.Entered, c.entered);
    EXPECT_EQ(decision.DisableFilters, c.disableFilters);
    EXPECT_EQ(route.Status(), c.entered);
}

// The case name becomes part of the test name, so names must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GateCharts, RouteTable, testing::ValuesIn(kRouteTable),
                         [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

struct CounterCase {
    const char* name;
    bool contrasty;
    std::int64_t score;
    const char* text;
    bool red;
};

// The Zidazodaveve text is score − 550000, the Contrasty Angels text 600000 − score. The number is
// padded to seven digits with the sign in front: 549999 gives −1, shown as "-0000001". Only
// negative distances are red, so an exact 0 is white on both routes. Longer numbers are not cut:
// 600000 + 12000000 shows all eight digits.
const CounterCase kCounterTable[] = {
    {"z_start", false, 0, "-0550000", true},
    {"z_one_short", false, 549999, "-0000001", true},
    {"z_goal", false, 550000, "0000000", false},
    {"z_past_goal", false, 1000000, "0450000", false},
    {"c_start", true, 0, "0600000", false},
    {"c_at_limit", true, 600000, "0000000", false},
    {"c_one_over", true, 600001, "-0000001", true},
    {"c_far_over", true, 1010000, "-0410000", true},
    {"c_eight_digits", true, -12000000, "12600000", false},
};

class ScoreCounters : public testing::TestWithParam<CounterCase> {};

TEST_P(ScoreCounters, ShowTheDistanceToTheGoal) {
    const CounterCase& c = GetParam();
    const auto text = c.contrasty ? HyperMemoriesRoute::FormatContrastyAngels(c.score)
                                  : HyperMemoriesRoute::FormatZidazodaveve(c.score);
    EXPECT_EQ(text.Text, c.text);
    // The colour is compared channel by channel, so a failure names the channel that differs.
    const Engine::Color expected = c.red ? Engine::Color::Red() : Engine::Color::White();
    EXPECT_EQ(text.Colour.r, expected.r);
    EXPECT_EQ(text.Colour.g, expected.g);
    EXPECT_EQ(text.Colour.b, expected.b);
    EXPECT_EQ(text.Colour.a, expected.a);
}

// The prefix names this suite Routes/ScoreCounters, which keeps it apart from the plain
// ScoreCounters test below; GoogleTest does not let one suite mix fixture classes.
INSTANTIATE_TEST_SUITE_P(Routes, ScoreCounters, testing::ValuesIn(kCounterTable),
                         [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

// The lowest 64-bit value has no positive counterpart, since the largest is one smaller in size,
// so a formatter that simply negated it would overflow. Its 19 digits also exceed the padding
// width and must appear in full.
TEST(ScoreCounters, MostNegativeDistanceFormats) {
    const auto text = HyperMemoriesRoute::FormatDistance(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(text.Text, "-9223372036854775808");
}

struct EndCase {
    const char* name;
    const std::vector<Note>* notes;
    std::int64_t score;
    bool hasMark;
    bool takesOver;
    const char* clip;
    const char* chart;
    bool firstEpisode;
};

// Both limits are inclusive but point opposite ways: Zidazodaveve takes over from 550000 up,
// Contrasty Angels up to 600000. Missing the goal on a route starts nothing, and the first episode
// starts only in the row with neither a route nor the mark.
const EndCase kEndTable[] = {
    {"z_goal_reached", &kAllMissed, 550000, true, true, "PV/zidazodaveve", "80df6e22-69c3-4983-a712-adeebb47fb2b",
     false},
    {"z_goal_missed", &kAllMissed, 549999, true, false, "", "", false},
    {"c_at_limit", &kAllGoodOrBetter, 600000, true, true, "PV/contrasty_angeles",
     "269efa5f-8b69-4a71-be24-7abe57372b3f", false},
    {"c_over_limit", &kAllGoodOrBetter, 600001, true, false, "", "", false},
    {"no_route_marked", &kMixed, 900000, true, false, "", "", false},
    {"no_route_first_play", &kMixed, 900000, false, false, "", "", true},
};

class PlayEnd : public testing::TestWithParam<EndCase> {};

TEST_P(PlayEnd, FollowsTheRoute) {
    const EndCase& c = GetParam();
    HyperMemoriesRoute route;
    HyperMemoriesRoute::Facts facts;
    facts.CanUnlockBoss = true;
    facts.EpisodeRead = true;
    // The notes choose the route here; the two boss locks keep their default values, which the
    // route rows need to read as locked. The mark reaches End as a separate argument, so the last
    // row can decide with CanUnlockBoss set and still end without a mark.
    route.Decide(*c.notes, facts);
    const auto ending = route.End(c.score, c.hasMark);
    EXPECT_EQ(ending.TakesOver, c.takesOver);
    EXPECT_EQ(ending.Clip, c.clip);
    EXPECT_EQ(ending.Chart, c.chart);
    EXPECT_EQ(ending.StartFirstEpisode, c.firstEpisode);
}

INSTANTIATE_TEST_SUITE_P(GateCharts, PlayEnd, testing::ValuesIn(kEndTable),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A retry whose attempt no longer meets the note test keeps the earlier route: the counter is not
// installed again and the filters go off, but the end of the play still follows the route.
TEST(RouteRetry, KeepsTheRouteOfAnEarlierAttempt) {
    HyperMemoriesRoute route;
    HyperMemoriesRoute::Facts facts;
    facts.CanUnlockBoss = true;
    facts.EpisodeRead = true;
    // An assertion that stops the test, because everything after it depends on a route already
    // being held.
    ASSERT_EQ(route.Decide(kAllMissed, facts).Entered, Status::Zidazodaveve);

    const auto retried = route.Decide(kMixed, facts);
    // Entered describes this attempt alone, while Status is the route held across attempts; a
    // caller that wants to know how the play will end has to look at the latter.
    EXPECT_EQ(retried.Entered, Status::None);
    EXPECT_TRUE(retried.DisableFilters);
    EXPECT_EQ(route.Status(), Status::Zidazodaveve);
    const auto ending = route.End(550000, true);
    EXPECT_TRUE(ending.TakesOver);
    // A score of 550000 meets the goals of both routes, as it is also under 600000, so TakesOver
    // alone would not show which one was kept. The chart does.
    EXPECT_EQ(ending.Chart, HyperMemoriesRoute::ZidazodaveveChart);
    EXPECT_FALSE(ending.StartFirstEpisode);

    // A later attempt that meets the other test switches the route.
    EXPECT_EQ(route.Decide(kAllGoodOrBetter, facts).Entered, Status::ContrastyAngels);
    // A newly entered route replaces the held one, whereas the None of the attempt before left it
    // alone.
    EXPECT_EQ(route.Status(), Status::ContrastyAngels);
}

} // namespace
