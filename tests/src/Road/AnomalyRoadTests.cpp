// The anomaly roads, on a development build of the composed game. A returning player fills the save
// with records from the developer menu (so the anomaly song's Cloudburst chart, which opens once its
// Sprinkle chart is completed, is open), opens the anomaly song through a song-search link, starts
// its Cloudburst chart, and the screen filters of its timing file change the play field on the
// beat: a screenshot in the grey stretch (beats 12 to 24) has lost the colour that one at the start
// of the play shows. And the developer menu's shader test shows its picture through the test
// shader (inverted).
#include "tests/support/PlayerRoad.h"
#include "tests/support/ReturningPlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The difficulty tabs under the jacket: 150 × 8 apart on the 1920-wide canvas, from 8 % of the
// width, so 100 px wide and 5⅓ apart from x = 102 in the 1280-wide window. The song's tabs are
// Sprinkle, Cloudburst and the jump button.
constexpr Area FirstDifficultyTab{106, 100, 92, 38};
constexpr Area CloudburstTab{212, 100, 92, 38};
constexpr int CloudburstX = 258, DifficultyY = 119;
// The play field under the HUD, away from the score and the pause button.
constexpr Area Field{200, 150, 880, 420};
// The developer menu's buttons (640 × 72 on the canvas, 96 apart from y = 200): the save filled
// with records first, the shader test third; Back and Leave at the bottom.
// The developer menu's buttons: the save tester first, the shader test eighth (after the six other
// test scenes); Back and Leave at the bottom.
constexpr int MenuX = 640, SaveTesterY = 157, ShaderTestY = 549, MenuBottomY = 664;
// The shader test's dark blue square (0.1, 0.2, 0.6) in the middle, inverted by the test shader.
constexpr Area ShaderSquare{600, 320, 80, 80};
constexpr Rgb InvertedSquare{230, 204, 102};

// How coloured an area is: the mean spread between a pixel's largest and smallest channel.
double Colourfulness(const Shot& s, Area area) {
    double sum = 0;
    long n = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 2)
        for (int x = area.X; x < area.X + area.W; x += 2) {
            const Rgb c = s.At(x, y);
            sum += std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B});
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0;
}

class AnomalyRoadTest : public TestSupport::ReturningPlayerRoad {
protected:
    void SetUp() override {
        ReturningPlayerRoad::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        UseDeveloperContent();
    }
    // F10, then a button of the developer menu, until its scene has loaded.
    bool OpenDeveloperScene(TestSupport::GameProcess& game, int y, const std::string& scene) {
        road->Key(XK_F10);
        if (!game.WaitForLog("Scene DeveloperMenu loaded", 15s))
            return false;
        std::this_thread::sleep_for(800ms);
        return ClickUntilLog(game, MenuX, y, "Scene " + scene + " loaded", 10s);
    }
};

TEST_F(AnomalyRoadTest, TheAnomalySongsFiltersChangeOnTheBeat) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_TRUE(OpenDeveloperScene(game, SaveTesterY, "SaveTesterScene")) << "the save tester did not open";
    std::this_thread::sleep_for(800ms); // the records are written as the scene is built
    road->Click(MenuX, MenuBottomY); // Back to the menu
    ASSERT_TRUE(game.WaitForLog("Scene DeveloperMenu loaded", 10s));
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(ClickUntilLog(game, MenuX, MenuBottomY, "Scene MainScene loaded", 10s)) << "the menu's Leave led nowhere";
    // The song list searched for the anomaly song: it is the first row.
    auto& link = road->Start({"orvane:songlist/All?q=Tales"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the link was not handed over";
    // The filled save unlocks characters: each is announced over the song list once; taps close the
    // announcements (each ignores taps while it opens) until the list stays in view.
    bool listed = false;
    for (const auto deadline = Clock::now() + 40s; !listed && Clock::now() < deadline;) {
        if (road->WaitForScreen("song-list", SongListWithSongs, 1500ms)) {
            std::this_thread::sleep_for(1500ms);
            listed = SongListWithSongs(road->Grab());
        } else {
            road->Click(640, 360);
        }
    }
    ASSERT_TRUE(listed) << "no song list";
    // The searched song is already the current one: a click on its row would be a second choice
    // of its current chart (Sprinkle) and start that. The Cloudburst tab chooses the other chart.
    std::this_thread::sleep_for(1s);
    road->Click(CloudburstX, DifficultyY);
    // The chosen tab lights up in its difficulty's colour, the other one turns grey.
    ASSERT_TRUE(road->WaitForScreen("cloudburst-chosen", [](const Shot& s) {
        return Colourfulness(s, CloudburstTab) > Colourfulness(s, FirstDifficultyTab) + 15;
    }, 5s)) << "the Cloudburst tab was not chosen";
    ASSERT_FALSE(game.LogHas("Scene PlayScene loaded")) << "choosing the tab started a play";
    ASSERT_TRUE(ClickUntilLog(game, JacketX, JacketY, "Scene PlayScene loaded", 20s))
        << "the jacket did not start the chart";
    ASSERT_TRUE(game.LogHas("异象已启动")) << "the chart's anomaly did not start";
    ASSERT_TRUE(road->WaitForScreen("play", PlayHudShown, 30s)) << "no play on the screen";
    // Early in the song (the vignette closes in, no grey yet), then the grey stretch: beats 12 to
    // 24 at 140 BPM, 5.1 s to 10.3 s of the chart.
    const Shot early = road->Screenshot("anomaly-early");
    const double before = Colourfulness(early, Field);
    EXPECT_GT(before, 12) << "the field shows colour before the grey stretch";
    double after = before;
    const bool drained = road->WaitForScreen("anomaly-grey", [&](const Shot& s) {
        after = Colourfulness(s, Field);
        return after < before * 0.35;
    }, 20s);
    EXPECT_TRUE(drained) << "the grey filter did not drain the field's colour (" << before << " → " << after << ")";
    EXPECT_FALSE(game.LogHas("Play failed")) << "the play stopped";
}

TEST_F(AnomalyRoadTest, TheDeveloperMenusShaderTestInvertsItsPicture) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    TestSupport::GameProcess& game = road->Game();
    ASSERT_TRUE(OpenDeveloperScene(game, ShaderTestY, "ShaderTesterScene")) << "the shader test did not open";
    EXPECT_TRUE(road->WaitForScreen("shader-test", [](const Shot& s) {
        return s.ShareNear(ShaderSquare, InvertedSquare, 24) > 0.9;
    }, 10s)) << "the square is not drawn through the test shader";
    road->Click(MenuX, MenuBottomY);
    EXPECT_TRUE(game.WaitForLog("Scene DeveloperMenu loaded", 10s)) << "Back did not return to the menu";
}

} // namespace
