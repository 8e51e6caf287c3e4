// The April-fools road: a returning player with the event override on finds the duck button on
// the main menu, enters the duck shop, closes its help and plays the eat game with mouse clicks on
// the tracks — the first level, its success panel, and the second level. The built orvane runs in
// its window on a private X server, driven only by X clicks and keys; screenshots go to
// <test output>/road-shots/AprilFool/.
//
// The screen is 1280×720 and the game's window fills it. The shop's view is 10 world units high,
// so a world unit is 72 pixels; the tracks are 1.5 units wide around the middle.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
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

// The duck badge at the bottom left of the menu (its pink ring).
constexpr Area DuckBadge{70, 550, 90, 90};
constexpr int DuckX = 113, DuckY = 593;
bool DuckShown(const Shot& s) {
    return s.Share(DuckBadge, [](Rgb c) { return c.R > 200 && c.G < 130 && c.B > 90 && c.B < 170; }) > 0.2;
}
// The field: the four tracks between x 424 and 856; the snacks are pink doughnuts.
constexpr Area Field{424, 40, 432, 640};
bool SnackPixel(Rgb c) { return c.R > 220 && c.G > 90 && c.G < 150 && c.B > 150; }
bool SnacksShown(const Shot& s) { return s.Share(Field, SnackPixel) > 0.004; }
// The success panel's yellow band across the upper half.
constexpr Area SuccessBand{100, 160, 1080, 180};
bool SuccessShown(const Shot& s) { return s.ShareNear(SuccessBand, Rgb{255, 212, 89}, 30) > 0.3; }
int TrackX(int track) { return 640 + static_cast<int>((static_cast<double>(track) - 1.5) * 1.5 * 72); }
constexpr int TrackClickY = 360;

// The tracks of each bite of each level, read from the chart in the build's content folder as the
// game groups them: equal times make one bite, column 4 ends a level (with the bite before it).
std::vector<std::vector<std::vector<int>>> ChartLevels() {
    std::ifstream in(std::filesystem::path(ORVANE_BUILD_CONTENT_DIR) / "Fool" / "Chart.json");
    const auto chart = nlohmann::json::parse(in);
    std::vector<std::vector<std::vector<int>>> levels(1);
    std::vector<int> bite;
    double last = 0;
    const auto closeBite = [&] {
        if (!bite.empty())
            levels.back().push_back(bite);
        bite.clear();
    };
    for (const auto& entry : chart.at("note")) {
        const int column = entry.at("column");
        const auto& b = entry.at("beat");
        const double t = b[2].get<int>() > 0 ? b[0].get<double>() + b[1].get<double>() / b[2].get<double>() : b[0].get<double>();
        if (column == 4) {
            closeBite();
            if (!levels.back().empty())
                levels.emplace_back();
            continue;
        }
        if (!bite.empty() && t != last)
            closeBite();
        bite.push_back(column);
        last = t;
    }
    closeBite();
    if (levels.back().empty())
        levels.pop_back();
    return levels;
}

// The save of a player who completed the tutorial, left by the new player's road.
std::filesystem::path TutorialDoneHome() { return std::filesystem::path(ORVANE_PLAYER_ROAD_SAVES) / "tutorial-done"; }

class AprilFoolRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>("AprilFool");
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
    }
    void TearDown() override {
        if (road && HasFailure()) {
            road->Screenshot("at-failure");
            const auto log = road->ShotFolder() / "game-1.log";
            std::ifstream in(log);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::cerr << "---- " << log.string() << " (last lines)\n" << all.substr(all.size() > 5000 ? all.size() - 5000 : 0) << "\n";
        }
        road.reset();
    }

    // The event override in the player's config.toml, the rest of the file as it was.
    void SwitchOverrideOn() {
        std::string text;
        if (std::ifstream in(road->ConfigFile()); in) {
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        const std::string table = "[GameplaySetting]\n";
        const std::string off = "OverrideAprilFoolEvent = false";
        const auto at = text.find(table);
        if (const auto written = text.find(off); written != std::string::npos)
            text.replace(written, off.size(), "OverrideAprilFoolEvent = true");
        else if (at == std::string::npos)
            text += "\n" + table + "OverrideAprilFoolEvent = true\n";
        else
            text.insert(at + table.size(), "OverrideAprilFoolEvent = true\n");
        std::filesystem::create_directories(road->ConfigFile().parent_path());
        std::ofstream(road->ConfigFile()) << text;
    }

    // Clicks each note of each bite of a level on its track, a little apart (one judged a frame).
    void EatLevel(const std::vector<std::vector<int>>& level, const std::string& shotAfterFirstBite) {
        for (std::size_t i = 0; i < level.size(); ++i) {
            for (int track : level[i]) {
                road->Click(TrackX(track), TrackClickY);
                std::this_thread::sleep_for(45ms);
            }
            if (i == 0 && !shotAfterFirstBite.empty())
                road->Screenshot(shotAfterFirstBite);
        }
    }

    std::unique_ptr<PlayerRoad> road;
};

TEST_F(AprilFoolRoadTest, AprilFool) {
    ASSERT_TRUE(UseSave(*road, TutorialDoneHome()))
        << "no save of a player past the tutorial (the PlayerRoad.NewPlayer road leaves it)";
    SwitchOverrideOn();
    const auto levels = ChartLevels();
    ASSERT_GE(levels.size(), 2u);

    road->Start();
    ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
    road->FocusGame();
    ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
    bool menu = false;
    for (const auto deadline = Clock::now() + 30s; !menu && Clock::now() < deadline;) {
        road->Click(TitleTapX, TitleTapY);
        menu = road->Game().WaitForLog("Scene MainScene loaded", 1500ms);
    }
    ASSERT_TRUE(menu) << "the title did not lead to the main menu";
    ASSERT_TRUE(road->WaitForScreen("menu-with-duck", DuckShown, 10s)) << "no duck button on the main menu";

    // Into the shop: the loading state while the drop music decodes, then the help box.
    road->Click(DuckX, DuckY);
    ASSERT_TRUE(road->Game().WaitForLog("Scene DazivShop loaded", 20s)) << "the duck button led nowhere";
    ASSERT_TRUE(road->Game().WaitForLog("The eat game is ready", 20s)) << "the shop never finished loading";
    std::this_thread::sleep_for(600ms);
    road->Screenshot("help");
    road->Key(XK_Return);
    ASSERT_TRUE(road->Game().WaitForLog("The eat game plays level 1", 10s)) << "Enter did not close the help";
    ASSERT_TRUE(road->WaitForScreen("level-1", SnacksShown, 5s)) << "no snacks on the tracks";

    EatLevel(levels[0], "level-1-first-bite");
    ASSERT_TRUE(road->Game().WaitForLog("The eat game's level 1 is eaten", 5s)) << "the clicks did not eat level 1";
    std::this_thread::sleep_for(200ms);
    road->Screenshot("panel-entering");
    std::this_thread::sleep_for(700ms); // the panel's word and band are in, the duck rising
    EXPECT_TRUE(SuccessShown(road->Screenshot("after-level-1"))) << "no success panel after the level";

    // The panel hands back after 2.5 s: the second level.
    ASSERT_TRUE(road->Game().WaitForLog("The eat game plays level 2", 6s));
    std::this_thread::sleep_for(700ms); // the panel hides
    ASSERT_TRUE(road->WaitForScreen("level-2", SnacksShown, 5s)) << "no snacks on the second level";
    EatLevel(levels[1], "level-2-first-bite");
    ASSERT_TRUE(road->Game().WaitForLog("The eat game's level 2 is eaten", 5s)) << "the clicks did not eat level 2";
    std::this_thread::sleep_for(1300ms);
    EXPECT_TRUE(SuccessShown(road->Screenshot("after-level-2"))) << "no success panel after the second level";
    EXPECT_FALSE(road->Game().LogHas("The eat game is over")) << "the game was lost on the way";
}

} // namespace
