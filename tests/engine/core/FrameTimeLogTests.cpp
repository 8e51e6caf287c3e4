// The frame-time log: a line per frame with the active scene, its wall time and the process's CPU
// time, each frame's own (the sums follow the clocks), and nothing after Close.
#include "engine/core/FrameTimeLog.h"

#include "EngineFixture.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;

class FrameTimeLogTest : public EngineTest::EngineFixture {
protected:
    void TearDown() override {
        FrameTimeLog::Close();
        EngineFixture::TearDown();
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    TestSupport::TempFolder folder_{"frame-time-log"};
    std::filesystem::path file_ = folder_.Path() / "frames.log";
};

// Work of at least 2 ms of wall time and 2 ms of this process's CPU time in a frame (on a busy
// machine the wall time alone may hold little CPU time).
volatile double sink = 0;
std::int64_t ProcessCpuNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
void Spin() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    const std::int64_t cpuEnd = ProcessCpuNanoseconds() + 2'000'000;
    while (std::chrono::steady_clock::now() < end || ProcessCpuNanoseconds() < cpuEnd)
        sink = sink + 1;
}

TEST_F(FrameTimeLogTest, ALinePerFrameWithTheSceneAndItsOwnTimes) {
    SceneManager::RegisterScene("Measured", [](Scene) {});
    SceneManager::LoadScene("Measured");
    ASSERT_TRUE(FrameTimeLog::Open(file_));
    EXPECT_TRUE(FrameTimeLog::IsOpen());
    const auto hook = PlayerLoop::AddHook(FramePhase::Update, 0, Spin);
    for (int i = 0; i < 3; ++i)
        Application::Step();
    PlayerLoop::RemoveHook(hook);
    FrameTimeLog::Close();
    EXPECT_FALSE(FrameTimeLog::IsOpen());
    Application::Step();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u) << "one line a frame, none after Close";
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string scene, wall, cpu, rest;
        ASSERT_TRUE(std::getline(fields, scene, '\t') && std::getline(fields, wall, '\t') && std::getline(fields, cpu))
            << line;
        EXPECT_EQ(scene, "Measured");
        // Each frame spun 2 ms of its own, not the sum since the log opened.
        EXPECT_GE(std::strtod(wall.c_str(), nullptr), 1.9) << line;
        EXPECT_LT(std::strtod(wall.c_str(), nullptr), 500) << line;
        EXPECT_GE(std::strtod(cpu.c_str(), nullptr), 1.0) << line;
    }
    EXPECT_FALSE(FrameTimeLog::Open(folder_.Path() / "no-such-folder" / "frames.log"));
}

TEST(FrameTimeLogLine, SceneWallAndCpuInMillisecondsWithThreeDecimals) {
    EXPECT_EQ(FrameTimeLog::FormatLine("Startup", 16'666'667, 43'462'300), "Startup\t16.667\t43.462");
    EXPECT_EQ(FrameTimeLog::FormatLine("", 0, 1'000), "\t0.000\t0.001");
}

} // namespace
