// The frame-time log: a hook after each frame's drawing writes the frame's line.
#include "engine/core/FrameTimeLog.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {

namespace {

// Writes one line per frame from a hook in the render phase. Open takes the first clock readings
// and adds the hook; WriteFrame logs the differences from the last readings and stores the new
// ones; Close removes the hook and closes the file. They share this one static state, whose
// destructor closes a file still open at exit.
struct LogState {
    std::FILE* file = nullptr;
    PlayerLoopHookId hook = 0;
    std::int64_t lastWall = 0, lastCpu = 0;
    ~LogState() {
        if (file)
            std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

std::int64_t WallNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WriteFrame() {
    LogState& s = State();
    if (!s.file)
        return;
    // Read before the line is built and flushed, so the cost of logging counts towards the next
    // frame.
    const std::int64_t wall = WallNanoseconds(), cpu = FrameTimeLog::ProcessCpuNanoseconds();
    const Scene scene = SceneManager::GetActiveScene();
    const std::string line =
        FrameTimeLog::FormatLine(scene.IsValid() ? scene.Name() : std::string(), wall - s.lastWall, cpu - s.lastCpu);
    s.lastWall = wall;
    s.lastCpu = cpu;
    std::fputs(line.c_str(), s.file);
    std::fputc('\n', s.file);
    // Readers follow the file while the game runs.
    std::fflush(s.file);
}

} // namespace

bool FrameTimeLog::Open(const std::filesystem::path& file) {
    // Also removes the old hook, which would otherwise write a second line per frame. The old log
    // stays closed even if the new file cannot be opened.
    Close();
    LogState& s = State();
    s.file = std::fopen(file.c_str(), "w");
    if (!s.file)
        return false;
    // The first line measures from here to the first run of the hook, which need not be a whole
    // frame.
    s.lastWall = WallNanoseconds();
    s.lastCpu = ProcessCpuNanoseconds();
    // After everything else drawn and presented in the frame.
    s.hook = PlayerLoop::AddHook(FramePhase::Render, 1'000'000, WriteFrame);
    return true;
}

void FrameTimeLog::Close() {
    LogState& s = State();
    if (s.hook) {
        PlayerLoop::RemoveHook(s.hook);
        s.hook = 0;
    }
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

bool FrameTimeLog::IsOpen() { return State().file != nullptr; }

std::int64_t FrameTimeLog::ProcessCpuNanoseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Adds up over threads, so it can exceed wall time: two threads busy for 10 ms give about 20
    // ms.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::string FrameTimeLog::FormatLine(const std::string& scene, std::int64_t wallNanoseconds,
                                     std::int64_t cpuNanoseconds) {
    // Nanoseconds become milliseconds: 16666667 is written as 16.667.
    return fmt::format("{}\t{:.3f}\t{:.3f}", scene, static_cast<double>(wallNanoseconds) / 1e6,
                       static_cast<double>(cpuNanoseconds) / 1e6);
}

} // namespace Engine
