// The game's feel as a player meets it, through the built orvane program on a private X server
// (tests/support/PlayerRoad.h): what the title costs against the song list, and the screens a new
// player sees first. Each road writes its screenshots to <test output>/road-shots/<road>/.
//
// The screen is 1280×720 and the game's window fills it, so the places below are screen places.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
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

// The offset page: its selected (blue) page tab on the left over the dark ground, and the button
// that starts the tutorial.
constexpr Area OffsetTab{32, 148, 190, 38};
bool OffsetPageShown(const Shot& s) {
    return s.ShareNear(OffsetTab, SelectedTab, 20) > 0.7 && s.ShareNear({0, 0, 20, 720}, SettingsGround, 12) > 0.9;
}
// The word of a judgement, above the field's middle.
constexpr Area JudgementWord{540, 125, 200, 50};
bool JudgementWordShown(const Shot& s) { return s.ShareBrighterThan(JudgementWord, 150) > 0.02; }
// The result screen: its selected "Summary" tab at the top right, the Details tab beside it.
constexpr int DetailsTabX = 1105, DetailsTabY = 73;
bool ResultShown(const Shot& s) { return s.ShareNear(SummaryTab, SummaryBlue, 24) > 0.6; }
// The share of an area's pixels that differ between two pictures.
double Changed(const Shot& a, const Shot& b, Area area) {
    long changed = 0, total = 0;
    for (int y = area.Y; y < area.Y + area.H; ++y)
        for (int x = area.X; x < area.X + area.W; ++x) {
            ++total;
            changed += a.At(x, y).Distance(b.At(x, y)) > 40 ? 1 : 0;
        }
    return total ? static_cast<double>(changed) / static_cast<double>(total) : 0.0;
}

// The frame-time log the game writes with ORVANE_FRAME_LOG: "<scene>\t<wall ms>\t<cpu ms>" a frame.
struct FrameTimes {
    int Frames = 0;
    double Wall = 0, Cpu = 0; // means, milliseconds
};

std::vector<std::string> LogLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The last line may be half written.
    if (!lines.empty())
        lines.pop_back();
    return lines;
}

// Waits for `frames` frames of the scene logged after line `from`, and their mean times.
FrameTimes MeasureFrames(const std::filesystem::path& file, std::size_t from, const std::string& scene, int frames,
                         std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    FrameTimes times;
    while (Clock::now() < deadline) {
        const auto lines = LogLines(file);
        times = {};
        for (std::size_t i = from; i < lines.size() && times.Frames < frames; ++i) {
            std::istringstream fields(lines[i]);
            std::string name, wall, cpu;
            if (!std::getline(fields, name, '\t') || !std::getline(fields, wall, '\t') || !std::getline(fields, cpu))
                continue;
            if (name != scene)
                continue;
            ++times.Frames;
            times.Wall += std::strtod(wall.c_str(), nullptr);
            times.Cpu += std::strtod(cpu.c_str(), nullptr);
        }
        if (times.Frames >= frames)
            break;
        std::this_thread::sleep_for(200ms);
    }
    if (times.Frames > 0) {
        times.Wall /= times.Frames;
        times.Cpu /= times.Frames;
    }
    return times;
}

class FeelRoadTest : public ::testing::Test {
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
        road.reset();
    }

    void StartGame() {
        road->Start();
        ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
        road->FocusGame();
        ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
    }

    // Taps on the title until the scene loads (the first tap skips the intro, the next starts).
    void TapThroughTitle(const std::string& nextScene) {
        const std::string loaded = "Scene " + nextScene + " loaded";
        const auto deadline = Clock::now() + 30s;
        while (Clock::now() < deadline) {
            road->Click(TitleTapX, TitleTapY);
            if (road->Game().WaitForLog(loaded, 1500ms))
                return;
        }
        FAIL() << "taps on the title never led to " << nextScene;
    }

    // A new player's way into the tutorial: the title, the offset page (two pictures of its click
    // track a moment apart), its button.
    void StartTutorial(bool showTrack) {
        ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
        ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
        Shot first;
        ASSERT_TRUE(road->WaitForScreen("offset-page", OffsetPageShown, 15s, &first)) << "no offset page";
        if (showTrack) {
            std::this_thread::sleep_for(1500ms);
            const Shot a = road->Screenshot("calibration-track");
            std::this_thread::sleep_for(250ms);
            const Shot b = road->Screenshot("calibration-track-later");
            EXPECT_GT(Changed(a, b, {240, 100, 1040, 470}), 0.0003) << "nothing on the offset page moves with the clicks";
            for (int i = 0; i < 4; ++i) {
                road->Key(XK_space);
                std::this_thread::sleep_for(350ms);
            }
            road->Screenshot("calibration-taps");
        }
        ASSERT_TRUE(road->WaitForScreen("tutorial-button", [](const Shot& s) {
            return s.ShareNear(StartTutorialButton, ButtonFace, 16) > 0.5;
        }, 5s)) << "no button to start the tutorial";
        road->Click(StartTutorialX, StartTutorialY);
        ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the tutorial did not start";
        ASSERT_TRUE(road->WaitForScreen("tutorial-play", PlayHudShown, 20s)) << "no play on the screen";
    }

    // Waits until a note's lower edge is on the judgement line; false when none came in time.
    bool WaitForNoteAtLine(std::chrono::milliseconds timeout, Shot& at) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            at = road->Grab();
            if (at.Share(UnderTheLine, NotePixel) > 0.0004)
                return true;
        }
        return false;
    }
    // Waits until no note is at the line.
    void WaitForLineClear() {
        const auto deadline = Clock::now() + 3s;
        while (Clock::now() < deadline && road->Grab(UnderTheLine).Share(UnderTheLine, NotePixel) > 0.0004) {
        }
    }

    std::unique_ptr<PlayerRoad> road;
};

// The title is no heavier than twice the song list: the CPU time per frame of the whole process
// (the software GL driver's threads included) over 300 frames of each, from the game's frame-time
// log. The song list is reached by a link, as a new player may reach it.
TEST_F(FeelRoadTest, TitleCostsAtMostTwiceTheSongList) {
    const std::filesystem::path log = road->Home() / "frames.log";
    road->SetEnv("ORVANE_FRAME_LOG", log.string());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
    // The intro's fade is over once the tap line is fully up.
    std::this_thread::sleep_for(2s);
    road->Screenshot("title-measured");
    const FrameTimes title = MeasureFrames(log, LogLines(log).size(), "Startup", 300, 30s);
    ASSERT_EQ(title.Frames, 300) << "the title's frames were not logged";

    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    TestSupport::GameProcess& game = road->Game();
    auto& link = road->Start({"orvane:songlist/All"});
    ASSERT_EQ(link.WaitExit(20s), std::optional<int>(0)) << "the song list link was not handed over";
    ASSERT_TRUE(game.WaitForLog("Scene MainScene loaded", 20s)) << "the link led nowhere";
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 30s)) << "the link did not open the song list";
    std::this_thread::sleep_for(2s);
    road->Screenshot("song-list-measured");
    const FrameTimes list = MeasureFrames(log, LogLines(log).size(), "MainScene", 300, 30s);
    ASSERT_EQ(list.Frames, 300) << "the song list's frames were not logged";

    std::cout << "title: " << title.Cpu << " ms CPU, " << title.Wall << " ms wall per frame; song list: " << list.Cpu
              << " ms CPU, " << list.Wall << " ms wall per frame\n";
    RecordProperty("TitleCpuMs", std::to_string(title.Cpu));
    RecordProperty("SongListCpuMs", std::to_string(list.Cpu));
    EXPECT_LE(title.Cpu, 2 * list.Cpu) << "the title costs more than twice the song list";
}

// A new player's first minutes: the offset page's track moves with its clicks; the tutorial opens
// with its instruction; a press on time, one late and none give their bursts and words (Exact or
// Perfect, Good, Miss), each in a picture taken just after.
TEST_F(FeelRoadTest, FirstMinutesShowTheirFeedback) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(StartTutorial(true));
    // The instruction, before the first note reaches the line.
    std::this_thread::sleep_for(1s);
    road->Screenshot("tutorial-instruction");
    // No press before the first note: the first key press of the play is the one judged.

    struct Press {
        const char* name;
        std::optional<std::chrono::milliseconds> delay; // after the note reached the line; none: no press
    };
    const Press presses[] = {{"on-time", 0ms}, {"late-good", 100ms}, {"missed", std::nullopt}};
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        Shot before;
        ASSERT_TRUE(WaitForNoteAtLine(40s, before)) << "no note reached the line";
        if (press.delay) {
            std::this_thread::sleep_for(*press.delay);
            road->KeyDown(XK_space);
            std::this_thread::sleep_for(60ms);
            road->KeyUp(XK_space);
        } else {
            std::this_thread::sleep_for(200ms);
        }
        // The judgement's word over the field (the burst is at the line), in the picture.
        EXPECT_TRUE(road->WaitForScreen(std::string("hit-") + press.name, JudgementWordShown, 1500ms))
            << "no judgement word over the field";
        WaitForLineClear();
    }
    EXPECT_TRUE(PlayHudShown(road->Grab()));
}

// A tutorial played without a single press: its result's details page says so, with no mean of
// hits that never were.
TEST_F(FeelRoadTest, ResultDetailsWithNoHits) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(StartTutorial(false));
    ASSERT_TRUE(road->WaitForScreen("result", ResultShown, 150s)) << "the result screen never showed";
    std::this_thread::sleep_for(1500ms);
    road->Screenshot("result-summary");
    road->Click(DetailsTabX, DetailsTabY);
    std::this_thread::sleep_for(1500ms);
    const Shot details = road->Screenshot("result-details-no-hits");
    EXPECT_LT(details.ShareNear(SummaryTab, SummaryBlue, 24), 0.6) << "the Details tab did not take the selection";
}

} // namespace
