// The game's feel as a player meets it, through the built orvane program on a private X server
// (tests/support/PlayerRoad.h): what the title costs against the song list, and the screens a new
// player sees first. Each road writes its screenshots to <test output>/road-shots/<road>/.
//
// The screen is 1280×720 and the game's window fills it, so the places below are screen places.
#include "tests/support/PlayerRoad.h"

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

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The title: the big white "ORVANE" and the "Tap to start" line.
constexpr Area TitleWord{450, 220, 380, 85};
constexpr Area TapToStart{555, 598, 170, 34};
constexpr int TitleTapX = 640, TitleTapY = 650;
bool TitleShown(const Shot& s) {
    return s.ShareBrighterThan(TitleWord, 220) > 0.12 && s.ShareBrighterThan(TapToStart, 200) > 0.04;
}
// The song list: its bars' "Back" at the bottom left and "Quit" at the bottom right, songs on the
// rows of its right column.
constexpr Rgb SongListBar{61, 66, 79};
constexpr Area SongListBack{14, 666, 118, 42};
constexpr Area SongListQuit{1148, 666, 118, 42};
constexpr Area SongColumn{720, 100, 545, 560};
bool SongListWithSongs(const Shot& s) {
    return s.ShareNear(SongListBack, SongListBar, 14) > 0.5 && s.ShareNear(SongListQuit, SongListBar, 14) > 0.5 &&
           s.ShareBrighterThan(SongColumn, 150) > 0.004;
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
            road->Screenshot("at-failure");
            for (int i = 1;; ++i) {
                const auto log = road->ShotFolder() / ("game-" + std::to_string(i) + ".log");
                if (!std::filesystem::exists(log))
                    break;
                std::ifstream in(log);
                std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::cerr << "---- " << log.string() << " (last lines)\n"
                          << all.substr(all.size() > 4000 ? all.size() - 4000 : 0) << "\n";
            }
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

} // namespace
