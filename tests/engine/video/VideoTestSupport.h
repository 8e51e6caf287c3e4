// Shared helpers of the video tests: a generated clip per test suite and frame stepping that lets
// the decoding worker keep up with the virtual clock.
#pragma once

#include "TestClip.h"

#include "engine/core/Application.h"
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace VideoTest {

// The default test clip, written once into the test output folder.
inline const std::filesystem::path& DefaultClipFile() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "test-clip.mkv";
        std::filesystem::create_directories(path.parent_path());
        // Tests run as parallel processes: each writes its own file and renames it into place.
        const auto own = path.string() + "." + std::to_string(::getpid());
        WriteTestClip(own);
        std::filesystem::rename(own, path);
        return path;
    }();
    return file;
}

// Runs frames (with short real waits) until the player is prepared; false after about 5 s.
inline bool WaitPrepared(Engine::VideoPlayer& player) {
    for (int i = 0; i < 5000 && !player.IsPrepared(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (i % 10 == 0)
            Engine::Application::Step();
    }
    return player.IsPrepared();
}

// One frame, once the worker has decoded ahead (or to the end), so that what the player shows
// depends on the clock only. The wait is real time: the virtual clock does not move meanwhile.
inline void StepDecoded(Engine::VideoPlayer& player) {
    for (int i = 0; i < 2000 && player.BufferedFrames() < 2 && !player.DecodedToEnd(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Engine::Application::Step();
}

} // namespace VideoTest
