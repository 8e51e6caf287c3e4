// The rain-world card road: a returning player opens the chapter carousel from the song list, goes
// to the last card (the rain world's) and taps it twice. Before Sundown's first play the card does
// not open its chapter: the play of Sundown starts behind the slate-grey loading screen.
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <gtest/gtest.h>

#include <chrono>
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

// The song list's chapters button (top right), and the carousel's cards in a 1280 x 720 window:
// the selected one in the middle, its neighbours 400 / 1920 of the width to each side.
constexpr int ChaptersX = 1000, ChaptersY = 40;
constexpr int CentreCardX = 640, LeftCardX = 373, RightCardX = 907, CardY = 360;
// The middle of the rain-world loading screen: slate grey.
constexpr Area Middle{440, 260, 400, 200};
constexpr Rgb Slate{28, 36, 43};

bool RainLoadingShown(const Shot& s) { return s.ShareNear(Middle, Slate, 10) > 0.8; }

class RainWorldRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    void ClickAndSettle(int x, int y) {
        road->Click(x, y);
        std::this_thread::sleep_for(900ms);
    }
};

TEST_F(RainWorldRoadTest, TheRainWorldCardStartsSundownBeforeItsFirstPlay) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListShown, 20s)) << "no song list";
    std::this_thread::sleep_for(1s);
    ClickAndSettle(ChaptersX, ChaptersY);
    road->Screenshot("carousel");
    // Back to the first card, then on to the last of the five.
    for (int i = 0; i < 4; ++i)
        ClickAndSettle(LeftCardX, CardY);
    for (int i = 0; i < 4; ++i)
        ClickAndSettle(RightCardX, CardY);
    road->Screenshot("rain-world-card");
    ClickAndSettle(CentreCardX, CardY);
    EXPECT_FALSE(game.LogHas("Scene PlayScene loaded"));
    road->Click(CentreCardX, CardY);
    EXPECT_TRUE(road->WaitForScreen("rain-world-loading", RainLoadingShown, 5s)) << "no rain-world loading screen";
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 20s)) << "the second tap did not start the chart";
    EXPECT_TRUE(game.LogHas("异象已启动")) << "Sundown's anomaly did not start";
    std::this_thread::sleep_for(5s);
    road->Screenshot("sundown-play");
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

} // namespace
