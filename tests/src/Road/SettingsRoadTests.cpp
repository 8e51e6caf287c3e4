// The settings roads: the built orvane program in its window on a private X server, driven by X key
// presses and clicks and read through screenshots and its log. A player with an unreadable
// config.toml resets it on the configuration-error page, looks at the user and about pages and
// unlocks the experiments page with five quick presses of the copy button; a development build
// shows its debug and log pages, the debug overlay over a play and the developer menu (F10).
// Screenshots go to <test output>/road-shots/<road>/.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The screen is 1280×720 and the game's window fills it.
// The page tabs: a column on the left, one every 56 pixels.
constexpr int TabX = 127;
constexpr int TabY(int index) { return 111 + 56 * index; }
constexpr Area Tab(int index) { return {40, TabY(index) - 14, 170, 28}; }
// The page's header text ("Settings > …") and its rows.
constexpr Area Header{20, 20, 700, 50};
constexpr Area Rows{260, 100, 980, 590};
// The configuration-error page's reset button; the user page's language drop-down.
constexpr int ResetX = 685, ResetY = 183;
constexpr int LanguageX = 778, LanguageY = 343;
// The debug overlay's lines at the top left of a play.
constexpr Area Overlay{8, 70, 560, 60};

bool TabSelected(const Shot& s, int index) { return s.ShareNear(Tab(index), SelectedTab, 20) > 0.7; }
bool TabListed(const Shot& s, int index) {
    return s.ShareNear(Tab(index), ButtonFace, 20) > 0.4 || TabSelected(s, index);
}
bool PageShown(const Shot& s, int index) {
    return SettingsShown(s) && TabSelected(s, index) && s.ShareBrighterThan(Header, 170) > 0.02 &&
           s.ShareBrighterThan(Rows, 150) > 0.001;
}
// The centre of the last button of the page's button column above the first licence row (the
// licence rows span the page; the column's buttons do not reach its left part).
constexpr int ButtonColumnX = 600, LeftOfButtonsX = 300;
std::optional<int> FindLastColumnButton(const Shot& s) {
    std::optional<int> last;
    int start = -1, licenceRows = 0;
    for (int y = 92; y < 700; ++y) {
        // A licence row: the button face across the page's left part for a row's height (the
        // page's fading top edge is lighter for a few rows only).
        licenceRows = s.At(LeftOfButtonsX, y).Distance(ButtonFace) <= 6 ? licenceRows + 1 : 0;
        if (licenceRows >= 20)
            break;
        const bool face = s.At(ButtonColumnX, y).Distance(ButtonFace) <= 16;
        if (face && start < 0)
            start = y;
        if (!face && start >= 0) {
            if (y - start >= 20)
                last = (start + y) / 2;
            start = -1;
        }
    }
    return last;
}


bool BoxShown(const Shot& s) { return FindBoxButton(s).has_value(); }

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SettingsRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        road = std::make_unique<PlayerRoad>(std::string("Settings") + info->name());
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
    }
    void TearDown() override {
        if (road && HasFailure()) {
            road->Screenshot("at-failure");
            const auto log = road->ShotFolder() / "game-1.log";
            const std::string all = ReadAll(log);
            std::cerr << "---- " << log.string() << " (last lines)\n" << all.substr(all.size() > 4000 ? all.size() - 4000 : 0) << "\n";
        }
        road.reset();
        if (!devContent_.empty())
            std::filesystem::remove_all(devContent_);
    }
    void StartGame(bool waitForBoot = true) {
        road->Start();
        ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
        road->FocusGame();
        if (waitForBoot) {
            ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
        }
    }
    void TapThroughTitle(const std::string& nextScene) {
        ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
        const std::string loaded = "Scene " + nextScene + " loaded";
        const auto deadline = Clock::now() + 30s;
        bool reached = false;
        while (!reached && Clock::now() < deadline) {
            road->Click(TitleTapX, TitleTapY);
            reached = road->Game().WaitForLog(loaded, 1500ms);
        }
        ASSERT_TRUE(reached) << "taps on the title never led to " << nextScene;
    }
    // Clicks a tab until its page shows (a click during the page's fade is not taken).
    bool OpenTab(int index, const std::string& shot) {
        const auto deadline = Clock::now() + 12s;
        while (Clock::now() < deadline) {
            road->Click(TabX, TabY(index));
            if (road->WaitForScreen(shot, [index](const Shot& s) { return PageShown(s, index); }, 1500ms)) {
                // The page once its fade is over.
                std::this_thread::sleep_for(700ms);
                return PageShown(road->Screenshot(shot + "-shown"), index);
            }
        }
        return false;
    }
    // Clicks a place until a message box shows (a click during the page's fade is not taken).
    bool ClickUntilBox(int x, int y, const std::string& shot) {
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            road->Click(x, y);
            if (road->WaitForScreen(shot, BoxShown, 1500ms))
                return true;
        }
        return false;
    }
    bool ClickBoxButton(const std::string& name) {
        Shot box;
        if (!road->WaitForScreen(name, BoxShown, 15s, &box))
            return false;
        const Area button = *FindBoxButton(box);
        road->Click(button.X + button.W / 2, button.Y + button.H / 2);
        return road->WaitForScreen(name + "-closed", [](const Shot& s) { return !BoxShown(s); }, 10s);
    }
    // A copy of the build's content whose version enables development features and logging.
    void UseDevelopmentBuild() {
        devContent_ = road->Home() / "dev-content";
        ASSERT_NO_FATAL_FAILURE(UseDeveloperContent(*road, ORVANE_CONTENT_FOR_ROADS, "dev.log."));
    }

    std::unique_ptr<PlayerRoad> road;
    std::filesystem::path devContent_;
};

// An unreadable config.toml: after the notice, the settings open with the configuration-error page
// first; its reset writes a readable file. The user page offers the languages; five quick presses of
// the about page's copy button add the experiments tab.
TEST_F(SettingsRoadTest, ResetUserAboutAndTheExperimentsUnlock) {
    std::filesystem::create_directories(road->ConfigFile().parent_path());
    std::ofstream(road->ConfigFile()) << "[AudioSetting\nBGMVolume = ";
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    ASSERT_TRUE(road->WaitForScreen("notice", BoxShown, 30s)) << "no notice of the unreadable settings";
    road->Key(XK_Return);
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    ASSERT_TRUE(road->WaitForScreen("settings", SettingsShown, 15s));

    // Tabs: the configuration error, Play, Offset, Audio, Graphics, User, About.
    ASSERT_TRUE(OpenTab(0, "configuration-error")) << "no configuration-error page first";
    ASSERT_TRUE(ClickUntilBox(ResetX, ResetY, "factory-reset")) << "the reset said nothing";
    ASSERT_TRUE(ClickBoxButton("factory-reset-answered"));
    const std::string written = ReadAll(road->ConfigFile());
    EXPECT_NE(written.find("[AudioSetting]"), std::string::npos) << written;

    ASSERT_TRUE(OpenTab(5, "user")) << "no user page";
    road->Click(LanguageX, LanguageY);
    std::this_thread::sleep_for(1500ms);
    road->Screenshot("language-list");
    road->Click(LanguageX, LanguageY);
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(OpenTab(6, "about")) << "no about page";
    EXPECT_FALSE(TabListed(road->Grab(), 7)) << "an experiments tab before the unlock";
    // The keyboard brings the system information's buttons into view; the copy button is the last
    // of them, just above the licences; five quick clicks press it.
    road->Key(XK_Down);
    road->Key(XK_Down);
    std::this_thread::sleep_for(400ms);
    const Shot inView = road->Screenshot("copy-in-view");
    const auto copy = FindLastColumnButton(inView);
    ASSERT_TRUE(copy.has_value()) << "the copy button is not in view";
    for (int i = 0; i < 5; ++i)
        road->Click(ButtonColumnX, *copy);
    ASSERT_TRUE(road->WaitForScreen("experiments-unlocked", [](const Shot& s) { return TabListed(s, 7); }, 5s))
        << "five presses did not add the experiments tab";
    ASSERT_TRUE(OpenTab(7, "experiments")) << "no experiments page";
}

// A development build: the debug and log pages are listed; a play shows the debug overlay; F10
// opens the developer menu, whose save tester fills the save.
TEST_F(SettingsRoadTest, DevelopmentBuildPagesOverlayAndDeveloperMenu) {
    ASSERT_NO_FATAL_FAILURE(UseDevelopmentBuild());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    ASSERT_TRUE(road->WaitForScreen("settings", SettingsShown, 15s));
    // Tabs: Play, Offset, Audio, Graphics, User, About, Debug, Log.
    ASSERT_TRUE(OpenTab(6, "debug")) << "no debug page";
    ASSERT_TRUE(OpenTab(7, "log")) << "no log page";

    ASSERT_TRUE(OpenTab(1, "offset"));
    ASSERT_TRUE(road->WaitForScreen("tutorial-button", [](const Shot& s) {
        return s.ShareNear(StartTutorialButton, ButtonFace, 16) > 0.5;
    }, 5s));
    road->Click(StartTutorialX, StartTutorialY);
    ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the tutorial did not start";
    ASSERT_TRUE(road->WaitForScreen("play-with-overlay", [](const Shot& s) {
        return PlayHudShown(s) && s.ShareBrighterThan(Overlay, 180) > 0.004;
    }, 20s)) << "no debug overlay over the play";

    road->Key(XK_F10);
    ASSERT_TRUE(road->Game().WaitForLog("Scene DeveloperMenu loaded", 15s)) << "F10 did not open the developer menu";
    std::this_thread::sleep_for(800ms);
    road->Screenshot("developer-menu");
    road->Click(640, 158);
    ASSERT_TRUE(road->Game().WaitForLog("Scene SaveTesterScene loaded", 15s)) << "the save tester did not open";
    std::this_thread::sleep_for(800ms);
    road->Screenshot("save-tester");

    // The other test scenes, each from the menu and back, with its own control pressed once.
    const struct {
        const char* scene;
        int menuY;           // the scene's menu button
        int actionX, actionY; // its control (0: none)
    } scenes[] = {
        {"AudioDeviceSwitchTest", 269, 640, 224},
        {"MeshExperiments", 325, 640, 597},
        {"SoftMaskTest", 381, 640, 597},
        {"TimeSyncTest", 437, 787, 128},
        {"TimeUpdateTest", 493, 0, 0},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.scene);
        road->Click(640, 664);
        ASSERT_TRUE(road->Game().WaitForLog("Scene DeveloperMenu loaded", 15s)) << "Back did not lead to the menu";
        std::this_thread::sleep_for(500ms);
        road->Click(640, scene.menuY);
        ASSERT_TRUE(road->Game().WaitForLog(std::string("Scene ") + scene.scene + " loaded", 15s))
            << "the scene did not open";
        std::this_thread::sleep_for(800ms);
        road->Screenshot(std::string(scene.scene) + "-opened");
        if (scene.actionX != 0) {
            road->Click(scene.actionX, scene.actionY);
            std::this_thread::sleep_for(1200ms);
            road->Screenshot(std::string(scene.scene) + "-used");
        } else {
            std::this_thread::sleep_for(3s);
            road->Screenshot(std::string(scene.scene) + "-running");
        }
    }
    EXPECT_TRUE(road->Game().Running()) << "a test scene ended the game";
    EXPECT_FALSE(road->Game().LogHas("[Exception]")) << "a test scene threw";
}

} // namespace
