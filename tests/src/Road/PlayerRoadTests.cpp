// The player roads: the built orvane program in its window on a private X server, driven only the
// way a player drives it (keys and clicks through the X server) and checked by what the player sees
// (screenshots, at known pixels and colour areas) and what the game prints. Each road writes its
// screenshots to <test output>/road-shots/<road>/.
//
// The screen is 1280×720 and the game's window fills it, so the places below are screen places.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::GameProcess;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// ---- what the screens look like ----

// The settings scene's offset tab.
constexpr Area OffsetTab{32, 148, 190, 38};
// The offset page's buttons.
constexpr int UseMeasuredX = 1038, UseMeasuredY = 461;
constexpr Area OffsetField{562, 396, 138, 30};
constexpr int CloseX = 1180, CloseY = 43;
// The result screen's "Back" button at the bottom left.
constexpr int BackX = 86, BackY = 673;

bool OffsetPageShown(const Shot& s) {
    // The offset tab is the second, or the third when the configuration-error page leads the list.
    const Area third{OffsetTab.X, OffsetTab.Y + 56, OffsetTab.W, OffsetTab.H};
    return (s.ShareNear(OffsetTab, SelectedTab, 20) > 0.7 || s.ShareNear(third, SelectedTab, 20) > 0.7) &&
           s.ShareNear({0, 0, 20, 720}, SettingsGround, 12) > 0.9;
}
// The pause panel's Resume button.
constexpr int ResumeX = 640, ResumeY = 333;
// The share of an area's pixels that differ between two pictures.
double Changed(const Shot& a, const Shot& b, Area area) {
    int x = area.X, y = area.Y;
    long changed = 0, total = 0;
    for (y = area.Y; y < area.Y + area.H; ++y)
        for (x = area.X; x < area.X + area.W; ++x) {
            ++total;
            changed += a.At(x, y).Distance(b.At(x, y)) > 40 ? 1 : 0;
        }
    return total ? static_cast<double>(changed) / static_cast<double>(total) : 0.0;
}
// Nothing but one flat colour: a blank (or frozen) loading screen.
bool Blank(const Shot& s) { return s.MostlyFlat(); }

// The main menu: not the song list's bars (its "Back" at the bottom left, "Quit" at the bottom
// right) and not a blank or frozen screen; the light text of its Play button a quarter of the
// height above the bottom edge.
bool MainMenuShown(const Shot& s) {
    return !Blank(s) && !SongListShown(s) && s.ShareBrighterThan(MenuPlayButton, 180) > 0.006;
}
// The chosen song: its difficulty tabs at the top left, its jacket (the illustration) in the middle.
constexpr Area Jacket{270, 190, 228, 225};
bool JacketShown(const Shot& s) {
    // An illustration, not a flat grey or white box.
    const Rgb mean = s.Mean(Jacket);
    return s.ShareNear(Jacket, mean, 20) < 0.6;
}
constexpr int SongRankingX = 656, SongRankingY = 387;
// The ranking screen: its dark detail panel on the left, its "<" at the top left and its
// "Watch replay" button under the panel; not the song list's bars.
constexpr Area RankingDetail{80, 120, 520, 480};
constexpr int RankingBackX = 53, RankingBackY = 40;
constexpr int WatchReplayX = 501, WatchReplayY = 651;
bool RankingShown(const Shot& s) {
    return !SongListShown(s) && s.Share(RankingDetail, [](Rgb c) { return c.Brightness() < 70; }) > 0.5;
}
constexpr int PauseQuitX = 640, PauseQuitY = 493;

bool BoxShown(const Shot& s) { return FindBoxButton(s).has_value(); }

// The notes of the field: bright cyan bars.

// The save a player who completed the tutorial leaves, made by the new player's road.
std::filesystem::path TutorialDoneHome() {
    return std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "saves" / "tutorial-done";
}

class PlayerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        road = std::make_unique<PlayerRoad>(info->name());
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
    }
    void TearDown() override {
        if (road && HasFailure()) {
            road->ReportFailure();
        }
        road.reset(); // ends the game and the X server, failed or not
    }

    // Starts the game and waits for its window and (unless a notice comes first) the end of the
    // boot tasks.
    void StartGame(bool waitForBoot = true) {
        road->Start();
        ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
        road->FocusGame();
        if (waitForBoot) {
            ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
        }
    }

    // The title, then taps on it until the next scene loads (the first tap skips the intro, the
    // next starts the game).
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

    // Clicks a place until a log line comes (a button that takes presses only once it is usable).
    bool ClickUntilLog(int x, int y, const std::string& text, std::chrono::milliseconds timeout) {
        return road->ClickUntilLog(x, y, text, timeout);
    }

    // Plays along with the chart (see PlayAlong) until the result screen shows; the first presses
    // are kept as screenshots of a note on the line.
    bool PlayUntilResult(std::chrono::milliseconds timeout, unsigned long keysym = XK_space) {
        presses = 0;
        return PlayAlong(*road, timeout, keysym, ResultShown, [this](int press) {
            presses = press;
            if (press <= 3)
                road->Screenshot("note-at-line");
        });
    }

    // Taps along with the offset page's click track the way a player would: each click mark
    // swells as the beat reaches it, and the key goes down as it peaks. (Tapping on a clock of
    // the road's own instead would measure a lag of wherever its taps happened to fall.)
    void TapAlongWithClicks(int taps) {
        // The marks' tops when they have swelled to about half their growth, 44 px above the
        // centre line, at the four clicks of the track.
        static constexpr int MarkX[] = {412, 632, 852, 1072};
        static constexpr Area Tops{400, 294, 690, 2};
        const auto swollen = [](const Shot& s, int x) { return s.ShareBrighterThan({x - 2, Tops.Y, 5, Tops.H}, 200) > 0.5; };
        bool wasSwollen[4] = {};
        const auto deadline = Clock::now() + 20s;
        int done = 0;
        while (done < taps && Clock::now() < deadline) {
            const Shot tops = road->Grab(Tops);
            for (int i = 0; i < 4; ++i) {
                const bool now = swollen(tops, MarkX[i]);
                if (now && !wasSwollen[i] && done < taps) {
                    // Half grown is some 55 ms before the peak.
                    std::this_thread::sleep_for(55ms);
                    road->Key(XK_space);
                    ++done;
                }
                wasSwollen[i] = now;
            }
        }
        ASSERT_EQ(done, taps) << "the click marks were not seen swelling";
    }

    // A new player's way into a play: the title, the offset page, its tutorial button.
    void StartTutorial() {
        ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
        ASSERT_TRUE(road->WaitForScreen("offset-page", OffsetPageShown, 15s)) << "the offset page was not shown";
        ASSERT_TRUE(road->WaitForScreen("tutorial-button", [](const Shot& s) {
            return s.ShareNear(StartTutorialButton, ButtonFace, 16) > 0.5;
        }, 5s)) << "no button to start the tutorial";
        road->Click(StartTutorialX, StartTutorialY);
        ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the tutorial did not start";
        ASSERT_TRUE(road->WaitForScreen("play", PlayHudShown, 20s)) << "no play on the screen";
    }

    // A second orvane started for a link, as the desktop starts it (`Exec=orvane %u`).
    GameProcess& StartWithLink(const std::string& link) { return road->Start({link}); }

    // Clicks the button of the message box on the screen.
    bool ClickBoxButton(const std::string& name) {
        Shot box;
        if (!road->WaitForScreen(name, BoxShown, 20s, &box))
            return false;
        const Area button = *FindBoxButton(box);
        road->Click(button.X + button.W / 2, button.Y + button.H / 2);
        return true;
    }

    std::unique_ptr<PlayerRoad> road;
    int presses = 0;
};

// A new player: the title leads to the offset page, where taps along the click track measure the
// lag and the page's button starts the tutorial; its result leads back to the offset page, whose
// button now leads to the main menu.
TEST_F(PlayerRoadTest, NewPlayer) {
    // A save of an earlier run is not this run's: it goes, and comes back only if this road gets
    // through.
    std::error_code ignored;
    std::filesystem::remove_all(TutorialDoneHome(), ignored);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    Shot page;
    ASSERT_TRUE(road->WaitForScreen("offset-page", OffsetPageShown, 15s, &page)) << "the offset page was not shown";

    // Tap along with the clicks (keys count as taps on this page), then use the measured lag.
    ASSERT_NO_FATAL_FAILURE(TapAlongWithClicks(8));
    road->Click(UseMeasuredX, UseMeasuredY);
    Shot measured;
    EXPECT_TRUE(road->WaitForScreen(
        "offset-measured", [&](const Shot& s) { return Changed(s, page, OffsetField) > 0.002; }, 5s,
        &measured))
        << "the measured lag did not reach the offset field";

    // The tutorial, played until it is completed: a play that fails it leaves the page's button
    // there, and a player tries again.
    const auto tutorialPending = [](const Shot& s) { return s.ShareNear(StartTutorialButton, ButtonFace, 16) > 0.5; };
    ASSERT_TRUE(road->WaitForScreen("tutorial-button", tutorialPending, 5s)) << "no button to start the tutorial";
    Shot again;
    for (int attempt = 1;; ++attempt) {
        road->Click(StartTutorialX, StartTutorialY);
        ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the tutorial did not start";
        ASSERT_TRUE(road->WaitForScreen("tutorial-play", PlayHudShown, 20s)) << "no play on the screen";
        ASSERT_TRUE(PlayUntilResult(120s)) << "the tutorial's result screen never showed";
        Shot result;
        ASSERT_TRUE(road->WaitForScreen("tutorial-result", ResultShown, 5s, &result));
        EXPECT_GT(presses, 20) << "the notes were not seen reaching the line";

        // Back (usable once the result is stored) leads to the offset page again, which keeps
        // the offset that was applied before the tutorial.
        ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene Settings loaded", 20s)) << "the result's Back led nowhere";
        ASSERT_TRUE(road->WaitForScreen("offset-after-tutorial", OffsetPageShown, 15s, &again));
        EXPECT_LT(Changed(again, measured, OffsetField), 0.002)
            << "the offset applied before the tutorial was not kept";
        // The page settles before its button is read.
        road->WaitForScreen("offset-settled", [](const Shot&) { return false; }, 1s, &again);
        if (!tutorialPending(again))
            break;
        ASSERT_LT(attempt, 3) << "three plays of the tutorial and it is still not completed";
    }
    // The tutorial is done, so Close leads on to the main menu.
    ASSERT_TRUE(ClickUntilLog(CloseX, CloseY, "Scene MainScene loaded", 20s))
        << "Close on the offset page did not lead to the main menu after the tutorial";
    EXPECT_TRUE(road->WaitForScreen("main-menu", MainMenuShown, 15s)) << "no main menu on the screen";

    // The save of a player who completed the tutorial, for the returning player's road.
    road->Game().Kill();
    std::filesystem::create_directories(TutorialDoneHome());
    std::filesystem::copy(road->ConfigHome(), TutorialDoneHome() / "config", std::filesystem::copy_options::recursive);
    std::filesystem::copy(road->DataHome(), TutorialDoneHome() / "data", std::filesystem::copy_options::recursive);
}

// A returning player (the tutorial done): the title leads to the main menu; Play opens the song
// list; a tap on a song plays its preview, a tap on a difficulty tab chooses the chart and a tap on
// the jacket starts it; the play goes with keys to its result; Back returns to the song list, whose
// Ranking opens the chart's ranking screen with that score, whose replay plays it back; out of the
// replay (pause, Quit) and out of the ranking screen ("<") the song list is there again.
TEST_F(PlayerRoadTest, ReturningPlayer) {
    if (!UseSave(*road, TutorialDoneHome())) {
        // Run alone: become a returning player first, through the tutorial.
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_NO_FATAL_FAILURE(StartTutorial());
        ASSERT_TRUE(PlayUntilResult(120s));
        ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene Settings loaded", 20s));
        road->Game().Kill();
    }
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("MainScene"));
    EXPECT_TRUE(road->WaitForScreen("main-menu", MainMenuShown, 10s)) << "the main menu is not what the player sees";

    // Play: the song list, with its songs.
    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 10s)) << "Play did not open a song list with songs";
    // A song, its preview; a difficulty; the jacket starts the chart.
    road->Click(FirstSongX, FirstSongY);
    EXPECT_TRUE(road->WaitForScreen("song-chosen", JacketShown, 10s)) << "the chosen song's jacket is not shown";
    EXPECT_FALSE(road->Game().LogHas("Preview music")) << "the preview did not play";
    road->Click(FirstDifficultyX, FirstDifficultyY);
    road->Screenshot("difficulty-chosen");
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Scene PlayScene loaded", 20s)) << "the jacket did not start the chart";
    ASSERT_TRUE(road->WaitForScreen("play", PlayHudShown, 30s)) << "no play on the screen";
    ASSERT_TRUE(PlayUntilResult(150s, XK_j)) << "the play's result screen never showed";
    EXPECT_GT(presses, 20) << "the notes were not seen reaching the line";

    // Back to the song list; its Ranking opens the chart's ranking screen.
    ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene MainScene loaded", 20s)) << "the result's Back led nowhere";
    ASSERT_TRUE(road->WaitForScreen("song-list-after-play", SongListWithSongs, 15s))
        << "the song list was not there after the play";
    road->Click(SongRankingX, SongRankingY);
    ASSERT_TRUE(road->WaitForScreen("ranking", RankingShown, 10s)) << "Ranking did not open the ranking screen";

    // The score's replay: a play the keys do not touch, whose score still rises.
    ASSERT_TRUE(ClickUntilLog(WatchReplayX, WatchReplayY, "Scene PlayScene loaded", 20s))
        << "the ranking screen's replay did not start";
    Shot replayStart;
    ASSERT_TRUE(road->WaitForScreen("replay", PlayHudShown, 30s, &replayStart));
    EXPECT_TRUE(road->WaitForScreen("replay-scores", [&](const Shot& s) { return Changed(s, replayStart, Score) > 0.01; }, 30s))
        << "the replay did not hit its notes";
    road->Key(XK_Escape);
    ASSERT_TRUE(road->WaitForScreen("replay-paused", PausePanelShown, 5s)) << "Escape did not pause the replay";
    ASSERT_TRUE(ClickUntilLog(PauseQuitX, PauseQuitY, "Scene MainScene loaded", 15s)) << "Quit did not leave the replay";
    EXPECT_TRUE(road->WaitForScreen("after-replay", [](const Shot& s) { return RankingShown(s) || SongListWithSongs(s); }, 15s))
        << "neither the ranking screen nor the song list after the replay";
    if (RankingShown(road->Grab()))
        road->Click(RankingBackX, RankingBackY);
    EXPECT_TRUE(road->WaitForScreen("back-to-song-list", SongListWithSongs, 10s))
        << "the ranking screen's \"<\" did not lead back to the song list";
}

// A config.toml that does not parse: the game says so in a box that a click or Enter dismisses,
// leaves the file as it was, and plays on the defaults.
TEST_F(PlayerRoadTest, BrokenConfig) {
    const std::string broken = "this is = = not [toml\n";
    std::filesystem::create_directories(road->ConfigFile().parent_path());
    std::ofstream(road->ConfigFile()) << broken;

    // Dismissed with a click on its button.
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    ASSERT_TRUE(road->Game().WaitForLog("failed to load config file", 30s));
    ASSERT_TRUE(ClickBoxButton("notice")) << "no notice of the unreadable settings";
    const bool clicked = road->WaitForScreen("notice-clicked", [](const Shot& s) { return !BoxShown(s); }, 10s);
    EXPECT_TRUE(clicked) << "a click on the notice's button did not close it";
    if (clicked) {
        ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s)) << "the start-up did not go on after the notice";
        ASSERT_NO_FATAL_FAILURE(StartTutorial()); // the defaults: a new player, and a play that starts
    }
    road->Game().Kill();
    std::ifstream in(road->ConfigFile());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), broken)
        << "the unreadable config.toml was not left as it was";

    // Dismissed with Enter.
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    ASSERT_TRUE(road->WaitForScreen("notice-again", BoxShown, 20s)) << "no notice of the unreadable settings";
    road->Key(XK_Return);
    EXPECT_TRUE(road->WaitForScreen("notice-entered", [](const Shot& s) { return !BoxShown(s); }, 10s))
        << "Enter did not close the notice";
    EXPECT_TRUE(road->WaitForScreen("title-after-enter", TitleShown, 30s)) << "the title did not follow the notice";
}

// A start-up that cannot go on (the data folder cannot be made): the "Fatal Error" box, whose
// button ends the process with code 1.
TEST_F(PlayerRoadTest, FatalStart) {
    // XDG_DATA_HOME is a file: no folder can be made under it, whoever runs the test.
    std::filesystem::remove_all(road->DataHome());
    std::ofstream(road->DataHome()) << "not a folder\n";
    road->Start();
    ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
    road->FocusGame();
    ASSERT_TRUE(road->Game().WaitForLog("Start-up stage InitStorage failed", 30s));
    ASSERT_TRUE(ClickBoxButton("fatal-error")) << "no Fatal Error box";
    const auto code = road->Game().WaitExit(15s);
    road->Screenshot("after-button");
    ASSERT_TRUE(code.has_value()) << "the Fatal Error box's button did not end the game";
    EXPECT_EQ(*code, 1);
}

// Losing the keyboard focus in a play (the player switched to another program) pauses it: the
// progress bar stops and the pause panel is up when the player comes back.
TEST_F(PlayerRoadTest, FocusLossPausesPlay) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(StartTutorial());
    // The play runs once the first note falls; its progress bar along the top edge then grows.
    const auto progress = [](const Shot& s) {
        int x = 0;
        while (x < s.Width() && s.At(x, 1).Brightness() > 180)
            ++x;
        return x;
    };
    const auto noteInField = [](const Shot& s) { return s.Share({300, 100, 680, 390}, NotePixel) > 0.0002; };
    Shot first;
    ASSERT_TRUE(road->WaitForScreen("first-note", noteInField, 30s, &first)) << "no note fell";
    const int start = progress(first);
    ASSERT_TRUE(road->WaitForScreen("play-moves", [&](const Shot& s) { return progress(s) > start + 4; }, 15s))
        << "the progress bar did not move";

    // Escape opens the pause panel, and Escape resumes.
    road->Key(XK_Escape);
    ASSERT_TRUE(road->WaitForScreen("escape-paused", PausePanelShown, 5s)) << "Escape did not open the pause panel";
    road->Key(XK_Escape);
    ASSERT_TRUE(road->WaitForScreen("escape-resumed", [](const Shot& s) { return !PausePanelShown(s); }, 5s))
        << "Escape did not resume the play";
    Shot resumed;
    ASSERT_TRUE(road->WaitForScreen("resumed-hud", PlayHudShown, 5s, &resumed));
    const int resumedAt = progress(resumed);
    ASSERT_TRUE(road->WaitForScreen("resumed-moves", [&](const Shot& s) { return progress(s) > resumedAt + 4; }, 15s))
        << "the play did not go on after Escape";

    // The focus goes to another program: the same pause panel, and it stays while the focus is away.
    road->FocusAway();
    EXPECT_TRUE(road->WaitForScreen("focus-lost", PausePanelShown, 5s)) << "the play was not paused by the focus loss";
    road->WaitForScreen("focus-lost-later", [](const Shot&) { return false; }, 2s);
    road->FocusGame();
    EXPECT_TRUE(road->WaitForScreen("focus-back", PausePanelShown, 3s)) << "the pause panel did not wait for the player";
    // Resume from the panel: the play goes on.
    road->Click(ResumeX, ResumeY);
    Shot again;
    EXPECT_TRUE(road->WaitForScreen("resumed-by-click", [](const Shot& s) { return !PausePanelShown(s) && PlayHudShown(s); }, 5s, &again));
}

// A second `orvane orvane:…` (as the desktop starts it for a link) hands its link to the running
// game and ends with code 0; the running game takes the link.
TEST_F(PlayerRoadTest, SecondInstanceHandsOverLink) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s));
    GameProcess& first = road->Game();
    GameProcess& second = StartWithLink("orvane:songlist/All");
    const auto code = second.WaitExit(20s);
    road->Screenshot("after-second");
    ASSERT_TRUE(code.has_value()) << "the second orvane runs on (a second game on the same saves)";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(first.WaitForLog("Deeplink: orvane:songlist/All", 10s)) << "the running game did not get the link";
    EXPECT_TRUE(first.Running());
}

// A garden link (a scene this build does not have) must not freeze the game: the screen is not
// left on a blank loading screen, and a later link is still taken. (Links wait for the title to be
// passed, so the player is on the offset page first.)
TEST_F(PlayerRoadTest, GardenLinkDoesNotFreeze) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    ASSERT_TRUE(road->WaitForScreen("offset-page", OffsetPageShown, 15s));
    GameProcess& game = road->Game();
    auto& garden = StartWithLink("orvane:garden");
    EXPECT_EQ(garden.WaitExit(20s), std::optional<int>(0)) << "the garden link was not handed over";
    ASSERT_TRUE(game.WaitForLog("Deeplink: orvane:garden", 10s)) << "the running game did not get the garden link";
    // Whatever the game does with it, a few seconds later it shows something a player can use.
    road->WaitForScreen("after-garden", [](const Shot&) { return false; }, 4s);
    EXPECT_TRUE(road->WaitForScreen("not-frozen", [](const Shot& s) { return !Blank(s); }, 10s))
        << "a blank screen after the garden link";
    // A later link still gets through.
    auto& later = StartWithLink("orvane:songlist/All");
    EXPECT_EQ(later.WaitExit(20s), std::optional<int>(0));
    EXPECT_TRUE(game.WaitForLog("song pack: All", 10s)) << "the link after the garden link was not taken";
    EXPECT_TRUE(game.WaitForLog("Scene MainScene loaded", 20s)) << "the song list link after the garden link led nowhere";
    road->WaitForScreen("song-list-after-garden", [](const Shot& s) { return !Blank(s); }, 10s);
}

} // namespace
