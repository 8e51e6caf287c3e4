// The chapter boss road: a returning player finds the boss chart of "contrasty_angels" through a
// song-search link and plays it. Its choreography shows on the beat (the radial glow of beats 35 to
// 37 brightens the field against a screenshot of beat 20), and when the music has ended the boss
// hands the flow to the closing story episode, whose dialogue leads back to the start-up scene and
// the title. About 100 s: the song is a minute long.
//
// The second boss road plays the opening of the "zidazodaveve" boss chart: the dream rain falls
// through the old-television picture, and at beat 30 the bloom flares with its lens dirt.
//
// The rain-and-glitch chapter song's road plays its opening: heavy rain under a closing vignette,
// then the pixelated, thresholded bursts from beat 69.
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The play field under the HUD, away from the score and the pause button.
constexpr Area Field{200, 150, 880, 420};
// The story's dialogue advances on a tap anywhere.
constexpr int DialogueX = 640, DialogueY = 600;
// 105 BPM: beat b at b × 4 / 7 s of the chart, which starts after the play's 3-s lead-in.
constexpr double SecondsPerBeat = 4.0 / 7.0;
constexpr double LeadIn = 3.0;

double Brightness(const Shot& s, Area area) {
    const Rgb m = s.Mean(area);
    return (m.R + m.G + m.B) / 3.0;
}

class ChapterAnomalyRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    // From the start, through the title and a song-search link for query, into the play of the first
    // chart of the first song found; started is when its play scene loaded, game the game (not the
    // process the link started).
    void PlayFirstChartOf(const std::string& query, const std::string& listShot, Clock::time_point& started) {
        ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
        TestSupport::GameProcess& game = road->Game();
        playing = &game;
        auto& link = road->Start({"orvane:songlist/All?q=" + query});
        ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
        ASSERT_TRUE(road->WaitForScreen(listShot, SongListWithSongs, 20s)) << "no song list";
        road->Click(FirstSongX, FirstSongY);
        std::this_thread::sleep_for(1s);
        road->Click(FirstDifficultyX, FirstDifficultyY);
        ASSERT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s))
            << "the jacket did not start the chart of " << query;
        started = Clock::now();
        ASSERT_TRUE(game.LogHas("异象已启动")) << "the anomaly of " << query << " did not start";
    }
    TestSupport::GameProcess* playing = nullptr;
};

TEST_F(ChapterAnomalyRoadTest, BossChoreographyThenTheStoryAndBackToTheStart) {
    Clock::time_point started;
    ASSERT_NO_FATAL_FAILURE(PlayFirstChartOf("Crimson", "song-list", started));
    TestSupport::GameProcess& game = *playing;
    ASSERT_TRUE(road->WaitForScreen("boss-play", PlayHudShown, 30s)) << "no play on the screen";

    // Beat 20: the vignettes are open, no glow.
    const auto at = [&](double beat) {
        return started + std::chrono::milliseconds(static_cast<int>((LeadIn + beat * SecondsPerBeat) * 1000));
    };
    std::this_thread::sleep_until(at(20));
    const Shot calm = road->Screenshot("boss-beat-20");
    const double before = Brightness(calm, Field);
    // Beats 35 to 37: the radial glow swells to half opacity at beat 36 and fades.
    std::this_thread::sleep_until(at(32));
    double brightest = 0;
    const bool glowed = road->WaitForScreen("boss-glow", [&](const Shot& s) {
        brightest = std::max(brightest, Brightness(s, Field));
        return brightest > before * 1.08 + 2;
    }, 7s);
    EXPECT_TRUE(glowed) << "the glow of beat 36 did not brighten the field (" << before << " → " << brightest << ")";

    // Beat 90: the phantom glow breathes with the music under the play.
    std::this_thread::sleep_until(at(90));
    road->Screenshot("boss-beat-90");

    // The song ends at beat 108; the music wait, then the closing episode.
    ASSERT_TRUE(game.WaitForLog("Scene AVG loaded", 40s)) << "the boss did not hand over to the story";
    EXPECT_FALSE(game.LogHas("Scene ResultScene loaded")) << "the result screen was shown";
    // The episode opens on a white cover that fades to its first scene.
    EXPECT_TRUE(road->WaitForScreen("boss-story", [](const Shot& s) { return !s.MostlyFlat(); }, 8s))
        << "the episode showed nothing";
    ASSERT_TRUE(ClickUntilLog(game, DialogueX, DialogueY, "Scene Startup loaded", 45s, 500ms))
        << "the episode did not lead back to the start-up scene";
    EXPECT_TRUE(road->WaitForScreen("back-at-title", TitleShown, 40s)) << "no title after the boss";
}

// 174.17 BPM: beat b at b × 60 / 174.17 s of the chart.
double ZidazodaveveBeat(double beat) { return beat * 60 / 174.17; }

TEST_F(ChapterAnomalyRoadTest, ZidazodaveveOpensInDreamRainAndFlaresWithLensDirt) {
    Clock::time_point started;
    ASSERT_NO_FATAL_FAILURE(PlayFirstChartOf("Zidazodaveve", "zida-song-list", started));
    TestSupport::GameProcess& game = *playing;
    const auto at = [&](double beat) {
        return started + std::chrono::milliseconds(static_cast<int>((LeadIn + ZidazodaveveBeat(beat)) * 1000));
    };
    // Beat 20: the dream rain under the old television's lines, the bloom faint.
    std::this_thread::sleep_until(at(20));
    const Shot rain = road->Screenshot("zida-dream-rain-beat-20");
    EXPECT_FALSE(rain.MostlyFlat()) << "nothing on the field";
    const double before = Brightness(rain, Field);
    // Beats 30 to 31: the bloom falls from 3 to 1 with the lens dirt at 4 over the shock wave.
    std::this_thread::sleep_until(at(30));
    double brightest = 0;
    const bool flared = road->WaitForScreen("zida-bloom-dirt", [&](const Shot& s) {
        brightest = std::max(brightest, Brightness(s, Field));
        return brightest > before * 1.15 + 4;
    }, 3s);
    EXPECT_TRUE(flared) << "the bloom of beat 30 did not light the field (" << before << " → " << brightest << ")";
    // Beat 45: the dirt stays on, the bloom settles.
    std::this_thread::sleep_until(at(45));
    road->Screenshot("zida-beat-45");
    EXPECT_FALSE(game.LogHas("Scene ResultScene loaded"));
}

// 174 BPM with the chart's beats 0.438 s early: beat b at b × 60 / 174 − 0.438 s.
double RainSongBeat(double beat) { return beat * 60 / 174 - 0.438; }

TEST_F(ChapterAnomalyRoadTest, RainSongOpensInRainAndBreaksIntoPixels) {
    Clock::time_point started;
    ASSERT_NO_FATAL_FAILURE(PlayFirstChartOf("Vorizi", "rain-song-list", started));
    TestSupport::GameProcess& game = *playing;
    const auto at = [&](double beat) {
        return started + std::chrono::milliseconds(static_cast<int>((LeadIn + RainSongBeat(beat)) * 1000));
    };
    // Beat 30: rain at three quarters over the field, the vignette closing in on the corners.
    std::this_thread::sleep_until(at(30));
    const Shot rain = road->Screenshot("rain-song-beat-30");
    EXPECT_FALSE(rain.MostlyFlat());
    const double corner = (Brightness(rain, {0, 0, 160, 120}) + Brightness(rain, {1120, 600, 160, 120})) / 2;
    EXPECT_LT(corner + 4, Brightness(rain, Field)) << "the vignette left the corners as bright as the field";
    // From beat 69, every four beats: the picture breaks into large pixels and hard thresholds.
    std::this_thread::sleep_until(at(68.4));
    const double calm = Brightness(road->Screenshot("rain-song-beat-68"), Field);
    double furthest = 0;
    const bool burst = road->WaitForScreen("rain-song-burst", [&](const Shot& s) {
        furthest = std::max(furthest, std::abs(Brightness(s, Field) - calm));
        return furthest > 10;
    }, 6s);
    EXPECT_TRUE(burst) << "no threshold burst from beat 69 (brightness moved by " << furthest << ")";
    EXPECT_FALSE(game.LogHas("Scene ResultScene loaded"));
}

} // namespace
