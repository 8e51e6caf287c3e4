// The dog route and the firework song in the composed game, played from the save of a player who
// did the tutorial.
//
// The dog route: a player with grade A on "Howl Parade"'s Sprinkle chart plays its Cloudburst
// chart, a drag stream, holding a key down the whole way. Each of the notes 101 to 116 barks as it
// is taken (the game logs each), then the song slows to a stop while the picture bends and loses
// its colour, and the game leaves for the song's Clear chart; the save then holds the mark
// "DogbiteSP".
//
// The firework song: a few seconds into a play of "Ember Bloom" the field lies over the song's
// picture; from 26.7 s a blurred night sky of firework bursts lies behind the field instead.
//
// Two small anomalies: the first play of "Frost Cascade" cannot be paused; "Prime Lattice" hides
// the play interface from 42.9 s to 65.7 s.
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadSave.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport::RoadScreens;
using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

constexpr const char* TutorialChart = "364be32e-f685-4efb-80b5-64281c93939d";
constexpr const char* GateChart = "7cdb8a2c-e133-4a91-a29f-4e21ba4e442a";
constexpr const char* DogMark = "DogbiteSP";
// The second difficulty tab under the jacket (Cloudburst on "Howl Parade").
constexpr int SecondDifficultyX = 258, SecondDifficultyY = 119;
// The upper part of the field, where the picture behind the notes shows most.
constexpr Area Sky{40, 90, 1200, 300};
// The last digits of the score in the top right, and the screen's left edge.
constexpr Area ScoreEnd{1195, 32, 58, 38};
constexpr Area LeftEdge{0, 200, 24, 300};
// Around the judgement line in the middle of the field (it bends only a little there).
constexpr Area JudgementLine{420, 488, 440, 26};

// A play on the screen: its score, and a picture that is not one flat colour (a loading cover).
bool PlayShown(const Shot& s) { return PlayHudShown(s) && !s.MostlyFlat(); }

// The share of an area whose pixels differ from the other picture's by more than a level.
double Changed(const Shot& a, const Shot& b, Area area, int level = 40) {
    long n = 0, changed = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 3)
        for (int x = area.X; x < area.X + area.W; x += 3) {
            changed += a.At(x, y).Distance(b.At(x, y)) > level;
            ++n;
        }
    return n > 0 ? static_cast<double>(changed) / static_cast<double>(n) : 0.0;
}

class SongRouteRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    // The song list searched for one song, then its chart under the given tab started.
    void StartChart(TestSupport::GameProcess& game, const std::string& query, int tabX, int tabY) {
        auto& link = road->Start({"orvane:songlist/All?q=" + query});
        ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
        // One song in the list: its row alone is not bright enough for SongListWithSongs.
        ASSERT_TRUE(road->WaitForScreen("song-list", SongListShown, 20s)) << "no song list";
        // The searched song is the current one.
        std::this_thread::sleep_for(1500ms);
        road->Click(tabX, tabY);
        std::this_thread::sleep_for(800ms);
        road->Screenshot("chart-chosen");
        ASSERT_TRUE(road->ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s))
            << "the jacket did not start the chart";
    }

};

TEST_F(SongRouteRoadTest, TheDogRouteBarksSlowsToAStopAndLeavesForItsTarget) {
    {
        // The gate: grade A on the Sprinkle chart, added to the tutorial player's save.
        TestSupport::RoadSave store(*road);
        auto save = store.Read();
        ASSERT_TRUE(save) << "the tutorial player's save holds no player file";
        save->SongRecordsV3->push_back(TestSupport::BestRecord(GateChart, 930000, 0.93, Model::SummaryLevel::A));
        store.Write(*save);
        ASSERT_FALSE(TestSupport::MarkOf(*save, DogMark).value_or(false));
    }
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_NO_FATAL_FAILURE(StartChart(game, "Howl", SecondDifficultyX, SecondDifficultyY));
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the dog route did not start on its chart";

    // A key held down takes every drag of the stream as it passes the line.
    std::this_thread::sleep_for(1s);
    road->KeyDown(XK_space);
    const Shot before = road->Screenshot("dog-stream");
    const bool barked = game.WaitForLog("Note 101 barks (1 of 16)", 45s);
    bool allBarked = barked && game.WaitForLog("Note 116 barks (16 of 16)", 15s);
    // The slow-down lasts two seconds of frames: its greyest picture until the route leaves.
    Shot late;
    double lateColour = 1e9;
    int grabbed = 0;
    if (allBarked) {
        for (const auto until = Clock::now() + 15s;
             Clock::now() < until && !game.LogHas("the dog route leaves for chart");) {
            Shot shot = road->Grab();
            // Only the play itself: its judgement line lit, no loading cover fading in or out.
            const bool play = shot.ShareBrighterThan(JudgementLine, 200) > 0.05 && shot.Mean(Sky).Brightness() < 150;
            if (play && LookOf(shot, Sky).colour < lateColour) {
                lateColour = LookOf(shot, Sky).colour;
                late = std::move(shot);
            }
            ++grabbed;
            std::this_thread::sleep_for(100ms);
        }
    }
    road->KeyUp(XK_space);
    ASSERT_TRUE(barked) << "no watched note barked";
    ASSERT_TRUE(allBarked) << "not every watched note barked";
    ASSERT_GE(grabbed, 4);
    ASSERT_FALSE(late.Empty());
    // Late in the slow-down the picture is nearly grey and bent out of place.
    late.SavePng(road->ShotFolder() / "dog-slowing.png");
    EXPECT_LT(lateColour, LookOf(before, Sky).colour * 0.5) << "the picture kept its colour while the song slowed";
    // The lens pulls the picture in from its edges: the score's last digits leave the corner and
    // the screen's left edge shows what lies outside the picture.
    EXPECT_GT(before.ShareBrighterThan(ScoreEnd, 220), 0.08);
    EXPECT_LT(late.ShareBrighterThan(ScoreEnd, 220), 0.02) << "the picture did not bend";
    EXPECT_GT(late.Mean(LeftEdge).Distance(before.Mean(LeftEdge)), 12) << "the picture did not bend";

    ASSERT_TRUE(game.WaitForLog("the dog route leaves for chart e543f4a5-5f55-45e5-9c41-ebe1c155c12e", 10s))
        << "the song did not come to a stop";
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 30s)) << "the route's target chart did not load";
    EXPECT_FALSE(game.LogHas("not launched"));
    EXPECT_FALSE(game.LogHas("Sonvare Error")) << "the song player refused the slow-down";
    EXPECT_TRUE(road->WaitForScreen("dog-target", PlayShown, 20s)) << "no play of the target chart on the screen";
    EXPECT_FALSE(game.LogHas("Play failed")) << "a play stopped";
    game.Kill();

    TestSupport::RoadSave store(*road);
    const auto save = store.Read();
    ASSERT_TRUE(save);
    EXPECT_TRUE(TestSupport::MarkOf(*save, DogMark).value_or(false)) << "the route left no mark in the save";
}

TEST_F(SongRouteRoadTest, TheFireworkSongLaysItsBurstsBehindTheField) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_NO_FATAL_FAILURE(StartChart(game, "Ember", FirstDifficultyX, FirstDifficultyY));
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the firework song's anomaly did not start";
    const auto started = Clock::now();
    // The song starts a few seconds after the scene has loaded: well before 26 s of the chart,
    // then with the picture full (from 28.2 s) and before it starts to fade (39.7 s).
    std::this_thread::sleep_until(started + 12s);
    const Shot plain = road->Screenshot("firework-before");
    std::this_thread::sleep_until(started + 35s);
    const Shot bursts = road->Screenshot("firework-bursts");
    EXPECT_GT(Changed(bursts, plain, Sky), 0.3) << "nothing came behind the field";
    // The glow of the blue burst in the upper right, where the song's picture is a dark green sky.
    constexpr Area BlueBurst{856, 160, 80, 60};
    EXPECT_GT(bursts.Mean(BlueBurst).Brightness(), plain.Mean(BlueBurst).Brightness() + 40) << "no burst";
    EXPECT_GT(bursts.Mean(BlueBurst).B, bursts.Mean(BlueBurst).R + 10) << "the blue burst lost all its colour";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

TEST_F(SongRouteRoadTest, TheFrozenSongsFirstPlayCannotBePaused) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_NO_FATAL_FAILURE(StartChart(game, "Frost", FirstDifficultyX, FirstDifficultyY));
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the frozen song's anomaly did not start";
    ASSERT_TRUE(road->WaitForScreen("frost-play", PlayShown, 20s)) << "no play on the screen";
    std::this_thread::sleep_for(3s);
    road->Key(XK_Escape);
    EXPECT_FALSE(road->WaitForScreen("frost-no-pause", PausePanelShown, 4s)) << "the immersive play paused";
    EXPECT_TRUE(PlayHudShown(road->Screenshot("frost-still-playing")));
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

TEST_F(SongRouteRoadTest, TheAlgebraChartHidesTheInterfaceFromItsFirstCut) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_NO_FATAL_FAILURE(StartChart(game, "Lattice", FirstDifficultyX, FirstDifficultyY));
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the algebra chart's anomaly did not start";
    const auto started = Clock::now();
    ASSERT_TRUE(road->WaitForScreen("algebra-play", PlayShown, 20s)) << "no play on the screen";
    // The song starts a few seconds after the scene has loaded: well inside the first hidden
    // span (42.9 s to 65.7 s of the chart).
    std::this_thread::sleep_until(started + 52s);
    const Shot hidden = road->Screenshot("algebra-hidden");
    EXPECT_FALSE(PlayHudShown(hidden)) << "the interface shows between 42.9 s and 65.7 s";
    EXPECT_FALSE(hidden.MostlyFlat()) << "the field went with the interface";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

} // namespace
