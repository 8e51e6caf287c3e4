// The eat game's rules played with scripted touches: levels and their time, the grace period and
// its bad hits, the combo, love mode, the music switch, the endless bag with a seed.
#include "src/Fool/FoolGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Fool::FoolEndlessBag;
using Fool::FoolGame;
using Fool::FoolLevel;
using Status = Fool::FoolGame::Status;

constexpr std::array<float, 4> TrackX{-3, -1, 1, 3};
constexpr float Frame = 1.0f / 60.0f;

// Levels of single-note bites on the given tracks; ordinals run through the whole chart.
std::vector<FoolLevel> Levels(const std::vector<std::vector<std::vector<int>>>& shape) {
    std::vector<FoolLevel> levels;
    int ordinal = 0;
    for (const auto& l : shape) {
        FoolLevel& level = levels.emplace_back();
        for (const auto& b : l) {
            auto& bite = level.Beats.emplace_back();
            for (int track : b) {
                Fool::FoolNote note;
                note.TrackIndex = track;
                note.BeatIndex = static_cast<float>(ordinal);
                bite.push_back(note);
            }
            ++ordinal;
        }
    }
    return levels;
}

// n levels of `bites` one-note bites on track 0.
std::vector<FoolLevel> Uniform(int n, int bites) {
    return Levels(std::vector<std::vector<std::vector<int>>>(static_cast<std::size_t>(n),
                                                             std::vector<std::vector<int>>(static_cast<std::size_t>(bites), {0})));
}

struct Recorder {
    std::vector<std::string> events;
    void Attach(FoolGame& game) {
        auto& on = game.On();
        on.Hit = [this](const Fool::FoolNote& n) { events.push_back("hit" + std::to_string(n.TrackIndex)); };
        on.BadHit = [this](float) { events.push_back("bad"); };
        on.Combo = [this](int combo, int voice) {
            events.push_back("combo" + std::to_string(combo));
            EXPECT_GE(voice, 1);
            EXPECT_LE(voice, 4);
        };
        on.DropStart = [this] { events.push_back("drop"); };
        on.IntroResume = [this] { events.push_back("intro"); };
        on.MusicStop = [this] { events.push_back("stop"); };
        on.LevelComplete = [this] { events.push_back("level"); };
        on.Failed = [this] { events.push_back("failed"); };
        on.LoveChanged = [this](bool on) { events.push_back(on ? "love" : "calm"); };
        on.EatSound = [this] { events.push_back("eat"); };
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Taps a track (through its own collider) and runs one frame.
void Tap(FoolGame& game, int track, float dt = Frame) {
    game.Touch(0, TrackX[static_cast<std::size_t>(track)], {track});
    game.Frame(dt);
}

// Eats the bite in front, one tap per note, a frame each.
void EatBite(FoolGame& game) {
    auto& level = game.CurrentLevel();
    const auto& bite = level.Beats[static_cast<std::size_t>(level.BeatIndex)];
    for (const auto& note : bite)
        if (!note.Finished)
            Tap(game, note.TrackIndex);
}

TEST(FoolGameTest, AScriptedPlayEatsLevelsAndTheirTimeAddsUp) {
    // Level 1: bites on tracks 0, then a chord of 1 and 2; level 2: three bites.
    FoolGame game(Levels({{{0}, {1, 2}}, {{3}, {0}, {2}}}), TrackX, 7);
    Recorder r;
    r.Attach(game);
    EXPECT_EQ(game.GameStatus(), Status::BeforePreparing);
    EXPECT_FLOAT_EQ(game.TimeLimit(), 0.8f);
    game.Frame(Frame); // nothing is judged before the help box is closed
    Tap(game, 0);
    EXPECT_EQ(r.Count("hit0"), 0);

    game.SetPreparing();
    game.Frame(Frame);
    Tap(game, 0); // the first hit starts the time
    EXPECT_EQ(game.GameStatus(), Status::Playing);
    EXPECT_NEAR(game.TimeUsed(), Frame, 1e-6);
    EXPECT_EQ(game.CurrentLevel().BeatIndex, 1);
    EXPECT_FLOAT_EQ(game.EatProgress(), 0.5f);
    // Both notes of the chord, tapped in one frame: one each frame (the second waits in the queue).
    game.Touch(1, TrackX[1], {1});
    game.Touch(2, TrackX[2], {2});
    game.Frame(Frame);
    EXPECT_EQ(game.GameStatus(), Status::Playing);
    game.Frame(Frame);
    EXPECT_EQ(game.GameStatus(), Status::Succeed);
    EXPECT_EQ(game.CompletedLevels(), 1);
    EXPECT_EQ(game.LevelIndex(), 1);
    EXPECT_NEAR(game.TotalTime(), 2 * Frame, 1e-5);
    EXPECT_FLOAT_EQ(game.TimeLimit(), 1.2f);
    EXPECT_FLOAT_EQ(game.EatProgress(), 0.0f);
    EXPECT_EQ(game.Combo(), 2);
    // The scroll reaches the next level's first bite in 0.15 s.
    for (int i = 0; i < 12; ++i)
        game.Frame(Frame);
    EXPECT_FLOAT_EQ(game.CurrentBeat(), 2.0f);

    // The panel hands control back; the second level is eaten with a wrong tap on the way.
    game.SetPreparing();
    Tap(game, 3);
    Tap(game, 1); // no note of the bite on track 1: half a second of penalty
    EXPECT_NEAR(game.TimeUsed(), 0.5f + 2 * Frame, 1e-5);
    EXPECT_EQ(game.Combo(), 0);
    EatBite(game);
    EatBite(game);
    EXPECT_EQ(game.GameStatus(), Status::Succeed);
    EXPECT_EQ(game.CompletedLevels(), 2);
    EXPECT_EQ(game.Combo(), 2);
    EXPECT_EQ(r.Count("level"), 2);
    EXPECT_EQ(r.Count("bad"), 1);
    EXPECT_EQ(r.Count("hit0") + r.Count("hit1") + r.Count("hit2") + r.Count("hit3"), 6);
    EXPECT_EQ(r.Count("eat"), 6); // one a frame, and no frame ate two
    EXPECT_TRUE(game.Endless());
}

TEST(FoolGameTest, TheGracePeriodEndsAfterOneAndAHalfSecondsOrWithTheFirstTouch) {
    struct Case {
        const char* name;
        int touchTrack; // -1: none
        float timeUsedAfter;
    };
    for (const Case& c : {Case{"none", -1, 0}, Case{"hit", 0, Frame}, Case{"bad", 3, 0.5f + Frame}}) {
        FoolGame game(Uniform(1, 10), TrackX, 1);
        game.SetPreparing();
        if (c.touchTrack >= 0) {
            Tap(game, c.touchTrack);
            EXPECT_EQ(game.GameStatus(), Status::Playing) << c.name;
        } else {
            game.Frame(1.49f);
            EXPECT_EQ(game.GameStatus(), Status::Preparing) << c.name;
            EXPECT_FLOAT_EQ(game.HPFill(), 1.0f);
            game.Frame(0.02f);
            EXPECT_EQ(game.GameStatus(), Status::Playing) << c.name;
        }
        EXPECT_NEAR(game.TimeUsed(), c.timeUsedAfter, 1e-4) << c.name;
    }
}

TEST(FoolGameTest, TheTimeLimitEndsTheGame) {
    FoolGame game(Uniform(1, 10), TrackX, 1);
    Recorder r;
    r.Attach(game);
    game.SetPreparing();
    Tap(game, 0);
    EXPECT_FLOAT_EQ(game.TimeLimit(), 4.0f); // ten bites of 0.4 s
    game.Frame(1.0f);
    EXPECT_NEAR(game.HPFill(), 1 - (1.0f + Frame) / 4.0f, 1e-5);
    game.Frame(3.0f);
    EXPECT_EQ(game.GameStatus(), Status::Failed);
    EXPECT_FLOAT_EQ(game.HPFill(), 0.0f);
    EXPECT_EQ(r.Count("failed"), 1);
    Tap(game, 0);
    EXPECT_EQ(game.CurrentLevel().BeatIndex, 1) << "a lost game takes no more touches";
}

TEST(FoolGameTest, StaleTouchesExpire) {
    FoolGame game(Uniform(1, 3), TrackX, 1);
    game.SetPreparing();
    game.Frame(Frame);
    game.Touch(0, TrackX[0], {0});
    game.Touch(0, TrackX[0], {0});
    game.Frame(Frame);                  // one is used
    game.Frame(FoolGame::INPUT_KEEP_TIME); // the other is too old by now
    EXPECT_EQ(game.CurrentLevel().BeatIndex, 1);
}

TEST(FoolGameTest, ATouchOnTwoTracksEatsTheNearerNote) {
    FoolGame game(Levels({{{0, 1}}}), TrackX, 1);
    game.SetPreparing();
    game.Touch(0, -1.2f, {0, 1});
    game.Frame(Frame);
    const auto& bite = game.CurrentLevel().Beats[0];
    EXPECT_FALSE(bite[0].Finished);
    EXPECT_TRUE(bite[1].Finished);
}

TEST(FoolGameTest, PerBiteTimeShrinksInTheEndlessLevels) {
    struct Case {
        int completed;
        float perBite;
    };
    for (const Case& c : {Case{0, 0.4f}, Case{19, 0.4f}, Case{20, 0.4f}, Case{22, 0.36f}, Case{35, 0.1f},
                          Case{36, 0.09f}, Case{50, 0.09f}})
        EXPECT_NEAR(FoolGame::PerBiteTime(c.completed, 20), c.perBite, 1e-6) << c.completed;
}

TEST(FoolGameTest, TheComboPopupShowsEveryTenthBiteThatLeavesItsLevelOpen) {
    // Two levels of 12 bites: the 10th and (8 bites into the second level) the 20th show it.
    FoolGame game(Uniform(2, 12), TrackX, 1);
    Recorder r;
    r.Attach(game);
    game.SetPreparing();
    for (int i = 0; i < 12; ++i)
        EatBite(game);
    game.SetPreparing();
    for (int i = 0; i < 8; ++i)
        EatBite(game);
    EXPECT_EQ(r.Count("combo10"), 1);
    EXPECT_EQ(r.Count("combo20"), 1);
    FoolGame second(Levels({{{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}}}), TrackX, 1);
    Recorder r2;
    r2.Attach(second);
    second.SetPreparing();
    for (int i = 0; i < 10; ++i)
        EatBite(second);
    EXPECT_EQ(r2.Count("combo10"), 0) << "the tenth bite completed its level";
}

TEST(FoolGameTest, LoveModeFollowsTheHitsOfEachSecond) {
    FoolGame game(Uniform(1, 40), TrackX, 1);
    Recorder r;
    r.Attach(game);
    game.SetPreparing();
    // Four hits within the first second, then the tick.
    for (int i = 0; i < 4; ++i)
        EatBite(game);
    game.Frame(1.0f);
    EXPECT_TRUE(game.LoveMode());
    // Three in the next second: off again at the next tick.
    for (int i = 0; i < 3; ++i)
        EatBite(game);
    game.Frame(1.0f);
    EXPECT_FALSE(game.LoveMode());
    EXPECT_EQ(r.Count("love"), 1);
    EXPECT_EQ(r.Count("calm"), 1);
}

TEST(FoolGameTest, TheDropPlaysWhileHitsComeAndTheIntroAfterAQuarterSecond) {
    FoolGame game(Uniform(1, 10), TrackX, 1);
    Recorder r;
    r.Attach(game);
    game.SetPreparing();
    EatBite(game);
    EXPECT_TRUE(game.DropPlaying());
    game.Frame(0.2f);
    EXPECT_TRUE(game.DropPlaying());
    game.Frame(0.1f);
    EXPECT_FALSE(game.DropPlaying());
    EatBite(game);
    EXPECT_EQ(r.events, (std::vector<std::string>{"drop", "hit0", "eat", "intro", "drop", "hit0", "eat"}));
}

TEST(FoolGameTest, SuccessPictureChangesAfterAQuarterOfTheLevels) {
    FoolGame game(Uniform(20, 1), TrackX, 1);
    std::vector<int> stages;
    for (int level = 0; level < 8; ++level) {
        game.SetPreparing();
        EatBite(game);
        stages.push_back(game.CharaStage());
    }
    EXPECT_EQ(stages, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(FoolEndlessBagTest, DrawsEveryLateLevelOnceBeforeAnyComesAgain) {
    FoolEndlessBag bag(2026);
    std::vector<int> first, second;
    for (int i = 0; i < 16; ++i)
        first.push_back(bag.Draw(20));
    for (int i = 0; i < 16; ++i)
        second.push_back(bag.Draw(20));
    std::set<int> expected;
    for (int f : FoolEndlessBag::endlessLevels)
        expected.insert(19 - f);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), expected);
    EXPECT_EQ(std::set<int>(second.begin(), second.end()), expected);
    EXPECT_FALSE(expected.contains(13));
    EXPECT_EQ(*expected.begin(), 1);
    EXPECT_EQ(*expected.rbegin(), 17);
    // The same seed draws the same order; another seed another.
    FoolEndlessBag again(2026), other(7);
    std::vector<int> repeat, different;
    for (int i = 0; i < 16; ++i) {
        repeat.push_back(again.Draw(20));
        different.push_back(other.Draw(20));
    }
    EXPECT_EQ(repeat, first);
    EXPECT_NE(different, first);
}

TEST(FoolEndlessBagTest, AShortChartDrawsOnlyItsOwnLevels) {
    FoolEndlessBag bag(3);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i)
        seen.insert(bag.Draw(5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})); // f = 2, 3, 4
    FoolEndlessBag tiny(3);
    EXPECT_EQ(tiny.Draw(2), 1); // no entry fits: the last level
}

TEST(FoolGameTest, EndlessLevelsComeFromTheBagWithTheirNotesBack) {
    FoolGame game(Uniform(20, 2), TrackX, 11);
    for (int level = 0; level < 20; ++level) {
        game.SetPreparing();
        EatBite(game);
        EatBite(game);
    }
    ASSERT_TRUE(game.Endless());
    const int drawn = game.LevelIndex();
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 17);
    EXPECT_NE(drawn, 13);
    for (const auto& bite : game.CurrentLevel().Beats)
        for (const auto& note : bite)
            EXPECT_FALSE(note.Finished);
    EXPECT_EQ(game.CurrentLevel().BeatIndex, 0);
    EXPECT_FLOAT_EQ(game.TimeLimit(), 0.8f);
    game.SetPreparing();
    EatBite(game);
    EatBite(game);
    EXPECT_EQ(game.CompletedLevels(), 21);
    EXPECT_NEAR(game.TimeLimit(), 0.76f, 1e-6); // the second endless level: 0.38 s a bite
}

} // namespace
