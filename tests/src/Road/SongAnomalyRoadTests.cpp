// The song-anomaly road: a returning player opens Sundown through a song-search link and starts its
// first chart. On a first play its anomaly hides the play interface, greys the picture and lets the
// background panel rise from black: a screenshot early in the play shows no score and a grey, dark
// field; one some twenty seconds later a brighter and more coloured one, the interface still hidden;
// Escape then brings up the pause panel.
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The top of the screen above the judgement line, where the panel shows most.
constexpr Area Sky{40, 90, 1200, 300};

bool ScoreShown(const Shot& s) { return s.ShareBrighterThan(Score, 220) > 0.08; }

class SongAnomalyRoadTest : public TestSupport::ReturningPlayerRoad {};

TEST_F(SongAnomalyRoadTest, SundownHidesTheInterfaceAndRisesFromGrey) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All?q=Sundown"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 20s)) << "no song list";
    road->Click(FirstSongX, FirstSongY);
    std::this_thread::sleep_for(1s);
    road->Click(FirstDifficultyX, FirstDifficultyY);
    ASSERT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s))
        << "the jacket did not start the chart";
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the chart's anomaly did not start";
    const auto started = Clock::now();
    // A few seconds in: no score (the interface is hidden until 58.5 s), a grey and nearly black
    // panel behind the field.
    std::this_thread::sleep_for(6s);
    const Shot early = road->Screenshot("sundown-early");
    EXPECT_FALSE(ScoreShown(early)) << "the play interface shows during the hidden stretch";
    const Look before = LookOf(early, Sky);
    EXPECT_LT(before.colour, 12) << "the picture is not grey at the start";
    // Some twenty seconds later the panel is brighter and the colour is coming back.
    std::this_thread::sleep_until(started + 28s);
    const Shot later = road->Screenshot("sundown-later");
    const Look after = LookOf(later, Sky);
    EXPECT_FALSE(ScoreShown(later)) << "the play interface came back before 58.5 s";
    EXPECT_GT(after.brightness, before.brightness + 12) << "the panel did not rise from black";
    EXPECT_GT(after.colour, before.colour + 4) << "the colour did not return";
    // A pause while the interface is hidden still brings up the pause panel.
    road->Key(XK_Escape);
    EXPECT_TRUE(road->WaitForScreen("sundown-paused", PausePanelShown, 5s)) << "Escape showed no pause panel";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

// The Rei chart played straight from the song list (not carried over from Tidewater Signal's story
// chart) still starts disguised as Tidewater Signal: behind the field lies that song's magenta sky
// over green hills, not Rei's own picture that its jacket shows in the song list, and the random
// glitch of its first seconds breaks the picture into blocks.
TEST_F(SongAnomalyRoadTest, ReiStartsInTidewaterSignalsDisguise) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All?q=Rei"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    // The search leaves one song: its row alone is not bright enough for SongListWithSongs.
    const auto listShown = [](const Shot& s) {
        return s.ShareNear(SongListBack, SongListBar, 14) > 0.5 && s.ShareNear(SongListQuit, SongListBar, 14) > 0.5;
    };
    ASSERT_TRUE(road->WaitForScreen("song-list", listShown, 20s)) << "no song list";
    std::this_thread::sleep_for(1500ms);
    // The jacket of the song list shows Rei's own picture: the frame without the disguise.
    const Shot list = road->Screenshot("rei-in-the-song-list");
    road->Click(FirstSongX, FirstSongY);
    std::this_thread::sleep_for(1s);
    road->Click(FirstDifficultyX, FirstDifficultyY);
    ASSERT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s))
        << "the jacket did not start the chart";
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the chart's anomaly did not start";
    std::this_thread::sleep_for(5s);
    const Shot play = road->Screenshot("rei-disguised");
    // Red minus green over an area: Tidewater Signal's sky is magenta (positive), Rei's green.
    const auto redOverGreen = [](const Shot& s, Area area) {
        double sum = 0;
        long n = 0;
        for (int y = area.Y; y < area.Y + area.H; y += 4)
            for (int x = area.X; x < area.X + area.W; x += 4) {
                const Rgb c = s.At(x, y);
                sum += static_cast<double>(c.R) - static_cast<double>(c.G);
                ++n;
            }
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    constexpr Area JacketSky{274, 192, 220, 120};
    constexpr Area FieldSky{40, 330, 520, 110};
    constexpr Area FieldHills{40, 560, 1200, 60};
    ASSERT_LT(redOverGreen(list, JacketSky), -10) << "Rei's own picture is not the green one the road expects";
    EXPECT_GT(redOverGreen(play, FieldSky), 10) << "Rei's own picture behind the field, not Tidewater Signal's";
    EXPECT_LT(redOverGreen(play, FieldHills), 0) << "no green hills of Tidewater Signal's picture";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

// The anniversary road: a returning player whose save the developer menu filled with records (so
// the second chart of "Candle Year" is open, without a first-try record) plays the song's plain
// Sprinkle chart, quits, then its Cloudburst chart, the anniversary anomaly's. A few seconds into
// each play the anomaly's chart shows the HP bar at the left edge (its drain runs from the start),
// the plain one does not; the rest of the interface shows in both.
constexpr int AnniversaryMenuX = 640, AnniversarySaveTesterY = 157, AnniversaryMenuBottomY = 664;
constexpr int AnniversaryCloudburstX = 258, AnniversaryDifficultyY = 119;
constexpr int PauseQuitX = 640, PauseQuitY = 493;
// The full HP bar at the left edge, below the frame-time counter: 7 px wide from x = 13, from 80 px
// below the top down to 280 px.
constexpr Area HPBar{14, 125, 5, 145};

class AnniversaryRoadTest : public SongAnomalyRoadTest {
protected:
    void SetUp() override {
        SongAnomalyRoadTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        UseDeveloperContent();
    }
    // The song list again after the developer menu's announcements of what the filled save unlocked.
    bool SongListInView() {
        for (const auto deadline = Clock::now() + 40s; Clock::now() < deadline;) {
            if (road->WaitForScreen("song-list", SongListWithSongs, 1500ms)) {
                std::this_thread::sleep_for(1500ms);
                if (SongListWithSongs(road->Grab()))
                    return true;
            } else {
                road->Click(640, 360);
            }
        }
        return false;
    }
    // Starts the chosen chart and takes a screenshot a few seconds into its play.
    Shot PlayAndShoot(TestSupport::GameProcess& game, const std::string& name) {
        EXPECT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s)) << name << ": no play";
        EXPECT_TRUE(road->WaitForScreen(name + "-started", ScoreShown, 30s)) << name << ": no play on the screen";
        std::this_thread::sleep_for(3s);
        return road->Screenshot(name);
    }
};

TEST_F(AnniversaryRoadTest, TheAnniversaryChartDrainsHPWhereThePlainChartDoesNot) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    road->Key(XK_F10);
    ASSERT_TRUE(game.WaitForLog("Scene DeveloperMenu loaded", 15s));
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(ClickUntilLog(game, AnniversaryMenuX, AnniversarySaveTesterY, "Scene SaveTesterScene loaded", 10s));
    std::this_thread::sleep_for(800ms); // the records are written as the scene is built
    road->Click(AnniversaryMenuX, AnniversaryMenuBottomY);
    ASSERT_TRUE(game.WaitForLog("Scene DeveloperMenu loaded", 10s));
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(ClickUntilLog(game, AnniversaryMenuX, AnniversaryMenuBottomY, "Scene MainScene loaded", 10s));
    auto& link = road->Start({"orvane:songlist/All?q=Candle"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(SongListInView()) << "no song list";

    // The searched song is the current one with its Sprinkle chart chosen.
    std::this_thread::sleep_for(1s);
    road->Click(FirstDifficultyX, FirstDifficultyY);
    std::this_thread::sleep_for(500ms);
    const Shot plain = PlayAndShoot(game, "anniversary-plain");
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(game.LogHas("异象已启动")) << "the plain chart started an anomaly";
    road->Key(XK_Escape);
    ASSERT_TRUE(road->WaitForScreen("anniversary-plain-paused", PausePanelShown, 5s));
    ASSERT_TRUE(ClickUntilLog(game, PauseQuitX, PauseQuitY, "Scene MainScene loaded", 15s)) << "Quit did not leave";
    ASSERT_TRUE(road->WaitForScreen("anniversary-back", SongListWithSongs, 15s)) << "no song list after the play";

    std::this_thread::sleep_for(1s);
    road->Click(AnniversaryCloudburstX, AnniversaryDifficultyY);
    std::this_thread::sleep_for(800ms);
    const Shot anomaly = PlayAndShoot(game, "anniversary-drain");
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the anniversary chart's anomaly did not start";
    EXPECT_LT(plain.ShareBrighterThan(HPBar, 200), 0.05) << "the plain chart shows an HP bar";
    EXPECT_GT(anomaly.ShareBrighterThan(HPBar, 200), 0.8) << "the anniversary chart shows no HP bar";
    EXPECT_TRUE(ScoreShown(anomaly)) << "the interface is hidden before the first cut";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

// The live-stream road: the same player plays "Prism Stream" and, for the frame without the
// stream, the plain chart of "Candle Year". A few seconds into the stream the score has slid away,
// the viewer line shows at the top left and the crowd stands along the bottom edge; the plain play
// shows its score and none of them.
constexpr Area ViewerLine{24, 18, 420, 36};
constexpr Area CrowdRow{0, 560, 1280, 160};
double Colourful(const Shot& s, Area area) {
    long n = 0, coloured = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 2)
        for (int x = area.X; x < area.X + area.W; x += 2) {
            const Rgb c = s.At(x, y);
            coloured += std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B}) > 90 && c.Brightness() > 110;
            ++n;
        }
    return n ? static_cast<double>(coloured) / static_cast<double>(n) : 0;
}

TEST_F(SongAnomalyRoadTest, TheLiveStreamShowsItsViewersAndCrowd) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    // The song starts a few seconds after the scene has loaded; the stream has faded in 4 s later.
    const auto play = [&](const char* query, const std::string& name) {
        auto& link = road->Start({std::string("orvane:songlist/All?q=") + query});
        EXPECT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
        EXPECT_TRUE(road->WaitForScreen(name + "-list", SongListWithSongs, 20s)) << "no song list";
        std::this_thread::sleep_for(1s);
        road->Click(FirstDifficultyX, FirstDifficultyY);
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s)) << name << ": no play";
        std::this_thread::sleep_for(12s);
        return road->Screenshot(name);
    };
    const Shot plain = play("Candle", "stream-without");
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(game.LogHas("异象已启动")) << "the plain chart started an anomaly";
    road->Key(XK_Escape);
    ASSERT_TRUE(road->WaitForScreen("stream-without-paused", PausePanelShown, 5s));
    ASSERT_TRUE(ClickUntilLog(game, 640, 493, "Scene MainScene loaded", 15s)) << "Quit did not leave";
    const Shot stream = play("Prism", "stream");
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the stream's anomaly did not start";
    EXPECT_TRUE(ScoreShown(plain));
    EXPECT_FALSE(ScoreShown(stream)) << "the play interface did not slide away";
    EXPECT_LT(plain.ShareBrighterThan(ViewerLine, 140), 0.02);
    EXPECT_GT(stream.ShareBrighterThan(ViewerLine, 140), 0.05) << "no viewer line";
    EXPECT_GT(Colourful(stream, CrowdRow), Colourful(plain, CrowdRow) + 0.004) << "no crowd with glow sticks";
    EXPECT_FALSE(game.LogHas("无法播放：cheer")) << "a cheer of the crowd is missing";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

} // namespace
