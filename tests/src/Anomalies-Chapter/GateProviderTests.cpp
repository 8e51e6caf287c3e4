// The gate provider on fake services: its refusal when both bosses are unlocked, the decision
// instant on its 250 BPM clock, the counter and log of a route, the retry, and the hand-offs at the
// end of the play (the boss video with the playing difficulty, or the first-play episode and the
// way back).
#include "src/Anomalies/Providers/HyperMemoriesAP.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Ranking/AfterPlay/ResultReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Anomalies::HyperMemoriesAP;
using Anomalies::HyperMemoriesRoute;
using Status = HyperMemoriesRoute::AnomalyStatus;
using GamePlay::HitStatus;
using GamePlay::JudgeLevel;

// Stands in for the gate provider's services with sets and vectors a test can fill and read back.
// Install puts lambdas holding this object's address into HyperMemoriesAP::Current(), so a Fake
// must stay in place for as long as the provider may call them. The tests declare it before the
// provider, which is therefore destroyed first.
struct Fake {
    std::set<std::string> marks;
    std::set<std::string> read;
    std::set<std::string> unlocked; // "boss-difficulty"
    std::vector<HyperMemoriesRoute::TargetNote> notes;
    // The range of the last TargetNotes call. The notes handed back do not depend on it, so a test
    // has to check the range apart from the route.
    float askedFrom = 0, askedTo = 0;
    // Empty while no counter is installed, so a test can check for the counter by testing the
    // function itself.
    std::function<HyperMemoriesRoute::ScoreText(std::int64_t)> scoreText;
    std::vector<std::string> calls;
    // Steps handed to AfterMusic are kept here unrun; a test calls them itself to play the moment
    // when the music has ended.
    std::vector<std::function<void()>> afterMusic;
    bool filtersDisabled = false;

    void Install() {
        auto& s = HyperMemoriesAP::Current();
        s = {};
        s.HasMark = [this](const std::string& m) { return marks.count(m) > 0; };
        // The flag is ignored and the mark is inserted whatever its value. HasMark reads the same
        // set, so a mark the provider saves is visible to its next question.
        s.SetMark = [this](const std::string& m, bool) { marks.insert(m), calls.push_back("mark " + m); };
        s.HasReadEpisode = [this](const std::string& e) { return read.count(e) > 0; };
        s.ReadEpisode = [this](const std::string& e, bool) { read.insert(e), calls.push_back("read " + e); };
        // The key joins boss and difficulty with a hyphen, as in "zidazodaveve-Cloudburst", so an
        // unlock counts for that one difficulty.
        s.IsBossUnlocked = [this](const std::string& b, const std::string& d) { return unlocked.count(b + "-" + d) > 0; };
        s.PlayingDifficulty = [] { return std::string("Cloudburst"); };
        s.TargetNotes = [this](float from, float to) {
            askedFrom = from, askedTo = to;
            return notes;
        };
        s.SetScoreText = [this](auto f) { scoreText = std::move(f); };
        s.ClearScoreText = [this] { scoreText = nullptr; };
        s.SetFiltersDisabled = [this](bool d) { filtersDisabled = d; };
        s.AfterMusic = [this](std::function<void()> step) { afterMusic.push_back(std::move(step)); };
        s.StartPV = [this](const std::string& clip, const std::string& chart, const std::string& difficulty,
                           const std::string& back) {
            calls.push_back("pv " + clip + " " + chart + " " + difficulty + " " + back);
        };
        // The continuation runs at once, after the episode is logged, so whatever it calls lands
        // behind the "story" entry in calls.
        s.LoadEpisode = [this](const std::string& e, std::function<void()> after) {
            calls.push_back("story " + e);
            after();
        };
        s.RunSceneBlack = [this](const std::string& scene) { calls.push_back("scene " + scene); };
        s.Log = [this](const std::string& line) { calls.push_back("log " + line); };
    }
    // Drops the lambdas that point at this object, so the next test does not start with services
    // from a dead Fake.
    ~Fake() { HyperMemoriesAP::Current() = {}; }
};

General::Catalogue::BeatmapObject::DifficultyObject Level(const char* name) {
    General::Catalogue::BeatmapObject::DifficultyObject level;
    level.Difficulty = name;
    return level;
}

// The pictures are null on purpose: Initialize needs the two keys to be present, and these tests
// never need a real object behind them.
Anomalies::AnomalyResources Pictures() { return {{"Susan", nullptr}, {"SusanColorful", nullptr}}; }

TEST(GateProvider, RefusesOnlyWhenBothBossesAreUnlocked) {
    struct Case {
        std::set<std::string> unlocked;
        bool enabled;
    };
    // The last case has both bosses unlocked, but one of them at Drizzle while Cloudburst is
    // played, so the gate stays open.
    const Case cases[] = {{{}, true},
                          {{"zidazodaveve-Cloudburst"}, true},
                          {{"contrasty_angels-Cloudburst"}, true},
                          {{"zidazodaveve-Cloudburst", "contrasty_angels-Cloudburst"}, false},
                          {{"zidazodaveve-Cloudburst", "contrasty_angels-Drizzle"}, true}};
    for (const auto& c : cases) {
        Fake fake;
        fake.unlocked = c.unlocked;
        fake.Install();
        HyperMemoriesAP provider;
        EXPECT_EQ(provider.IsEnabled(Level("Cloudburst")), c.enabled) << c.unlocked.size();
    }
}

// "SusanColorful" is absent here, and an absent key throws, unlike a key with a null value.
TEST(GateProvider, MissingPicturesFailInitialize) {
    Fake fake;
    fake.Install();
    HyperMemoriesAP provider;
    EXPECT_THROW(provider.Initialize({{"Susan", nullptr}}), std::out_of_range);
}

TEST(GateProvider, TestStretchAndDecisionInstantOnTheBeatClock) {
    Fake fake;
    fake.marks = {"hyper_memories"};
    fake.Install();
    HyperMemoriesAP provider;
    provider.IsEnabled(Level("Cloudburst"));
    provider.Initialize(Pictures());
    // At 250 BPM a beat lasts 0.24 s, so the stretch runs from beat 288 (69.12 s) to beat 353
    // (84.72 s). The range is widened by a millisecond at both ends, which keeps notes lying
    // exactly on an edge inside it.
    EXPECT_FLOAT_EQ(fake.askedFrom, 69.12f - 0.001f);
    EXPECT_FLOAT_EQ(fake.askedTo, 84.72f + 0.001f);
    const auto timings = provider.BuildTimings();
    ASSERT_EQ(timings.size(), 6u);
    // The entries are not in time order. The fourth ends at 69.12 s, where the stretch begins
    // (67.12 + 2); the last is the decision, 0.155 s after the stretch, and the fifth follows it
    // by half a second.
    const float starts[] = {133.44f, 149.28f, 153.12f, 67.12f, 85.375f, 84.875f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(timings[i].StartTime, starts[i], 1e-4f) << i;
        EXPECT_FALSE(timings[i].PlayWhenever) << i;
    }
    EXPECT_NEAR(timings[3].Duration, 2.0f, 1e-4f);
    EXPECT_NEAR(timings[4].Duration, 2.0f, 1e-4f);
}

TEST(GateProvider, RouteInstallsTheCounterAndARetryKeepsTheRoute) {
    Fake fake;
    fake.marks = {"hyper_memories"};
    fake.notes = {{JudgeLevel::Miss, HitStatus::Missed}};
    fake.Install();
    HyperMemoriesAP provider;
    provider.IsEnabled(Level("Cloudburst"));
    provider.Initialize(Pictures());
    auto timings = provider.BuildTimings();
    // Index 5 is the decision entry. Calling its function directly makes the decision without
    // running a clock.
    timings[5].StateFunction(0);
    EXPECT_EQ(provider.Status(), Status::Zidazodaveve);
    ASSERT_TRUE(fake.scoreText);
    // A score of 0 is shown as 0 − 550000, padded to seven digits behind the sign.
    EXPECT_EQ(fake.scoreText(0).Text, "-0550000");
    EXPECT_FALSE(fake.filtersDisabled);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"log Zidazodaveve!"});

    // The retry hits a note: no counter, filters off, the route stays and decides the end.
    provider.Reset();
    EXPECT_FALSE(fake.scoreText);
    fake.notes = {{JudgeLevel::Exact, HitStatus::Completed}, {JudgeLevel::Miss, HitStatus::Missed}};
    // The notes were swapped after the first reset, so the provider is reset again before it
    // decides on them.
    provider.Reset();
    timings[5].StateFunction(0);
    EXPECT_FALSE(fake.scoreText);
    // One hit among the target notes is enough to lose the counter, although the other note was
    // missed.
    EXPECT_TRUE(fake.filtersDisabled);
    EXPECT_EQ(provider.Status(), Status::Zidazodaveve);

    Ranking::ResultReport report;
    // The same amount by which the counter stood below zero at a score of 0.
    report.Score = 550000;
    EXPECT_TRUE(provider.HandleGameEnd(report));
    ASSERT_EQ(fake.afterMusic.size(), 1u);
    // The log line of the first decision is still in calls; clearing it leaves just what the step
    // after the music does.
    fake.calls.clear();
    fake.afterMusic[0]();
    EXPECT_EQ(fake.calls, std::vector<std::string>{
                              "pv PV/zidazodaveve 80df6e22-69c3-4983-a712-adeebb47fb2b Cloudburst MainScene"});
}

TEST(GateProvider, FirstPlaySavesTheMarksAndOpensTheEpisodeAfterTheMusic) {
    Fake fake;
    fake.Install();
    HyperMemoriesAP provider;
    provider.IsEnabled(Level("Drizzle"));
    provider.Initialize(Pictures());
    auto timings = provider.BuildTimings();
    // With no mark and no target notes the decision takes no route: the filters go off and nothing
    // is logged, as the exact call list below shows.
    timings[5].StateFunction(0);
    EXPECT_TRUE(fake.filtersDisabled);
    Ranking::ResultReport report;
    report.Score = 1000000;
    // False leaves the normal ending in charge. The mark and the read episode are saved within
    // this call, while the episode itself waits for the music.
    EXPECT_FALSE(provider.HandleGameEnd(report));
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"mark hyper_memories", "read main_story_1_6"}));
    ASSERT_EQ(fake.afterMusic.size(), 1u);
    fake.afterMusic[0]();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"mark hyper_memories", "read main_story_1_6",
                                                    "story main_story_1_6", "scene MainScene"}));
    // A later play without a route ends normally.
    fake.calls.clear();
    // The first ending put "hyper_memories" into the fake's marks, so HasMark now answers true and
    // the episode is not opened a second time.
    EXPECT_FALSE(provider.HandleGameEnd(report));
    EXPECT_TRUE(fake.calls.empty());
}

} // namespace
