// Engine::FrameTimeLog: a line per frame in a text file, for measuring what a screen costs: the
// active scene, the frame's wall time and the CPU time the whole process (every thread, the GL
// driver's among them) spent in it. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

class FrameTimeLog {
public:
    // Starts writing to file (replaced) after each frame's drawing; false when it cannot be
    // opened. A second Open moves the log to the new file.
    static bool Open(const std::filesystem::path& file);
    // Stops writing and closes the file (also done at exit).
    static void Close();
    static bool IsOpen();

    // The CPU time of the whole process so far, in nanoseconds.
    static std::int64_t ProcessCpuNanoseconds();
    // The line written for a frame: "<scene>\t<wall ms>\t<cpu ms>", three decimals.
    static std::string FormatLine(const std::string& scene, std::int64_t wallNanoseconds,
                                  std::int64_t cpuNanoseconds);
};

} // namespace Engine
