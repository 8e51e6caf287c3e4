// The song-audio road: "Neon Harbour" chooses its recording by the local time of day. With the
// game's clock in the evening, a returning player finds the song through a song-search link: the
// preview plays its night recording and the song list shows the night city; the chart started
// from there plays and records the same night recording.
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;

// The middle of the jacket frame: the night city's sky.
constexpr Area JacketSky{250, 200, 260, 70};

// Deep night blue: dark, with blue well above red.
bool NightSky(const Shot& s) {
    return s.Share(JacketSky, [](Rgb c) { return c.B > c.R + 25 && c.Brightness() < 110; }) > 0.6;
}

// A POSIX time zone whose local hour is 22 now (the night recording runs from 18:00 to 06:00).
std::string EveningZone() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    int east = (22 - utc.tm_hour + 24) % 24; // hours east of UTC
    if (east > 12)
        east -= 24;
    // POSIX counts west as positive: "ORV-3" is three hours east.
    return "ORV" + std::string(east > 0 ? "-" : "+") + std::to_string(east > 0 ? east : -east);
}

class AudioSelectorRoadTest : public TestSupport::ReturningPlayerRoad {};

TEST_F(AudioSelectorRoadTest, NeonHarbourPlaysItsNightRecordingInTheEvening) {
    road->SetEnv("TZ", EveningZone());
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All?q=Neon"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 20s)) << "no song list";
    // The link selects its first row, the song, and starts its preview.
    const std::string audio = "resources:///Songs/neon_harbour/audio";
    EXPECT_TRUE(game.WaitForLog("Preview music " + audio + " plays its \"night\" recording", 10s))
        << "the preview did not choose the night recording";
    EXPECT_FALSE(game.LogHas("plays its \"day\" recording"));
    EXPECT_TRUE(road->WaitForScreen("night-city", NightSky, 5s)) << "the song list does not show the night city";
    road->Click(FirstDifficultyX, FirstDifficultyY);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(road->ClickUntilLog(game, JacketX, JacketY, "Song audio " + audio + " plays its \"night\" recording",
                                    20s))
        << "the jacket did not start the chart with the night recording";
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 20s)) << "the play did not load";
    std::this_thread::sleep_for(3s);
    road->Screenshot("playing");
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
    EXPECT_FALSE(game.LogHas("Song audio document:")) << "the selector did not load";
}

} // namespace
