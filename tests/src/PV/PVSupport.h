// Helpers of the promotional-video tests: a soundtrack stand-in that plays for a set time of the
// engine's frames, and a content folder holding a clip and a soundtrack the test generates.
#pragma once

#include "src/PV/PVController.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/TestSupport.h"

#include "engine/core/Time.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>

namespace PVTest {

struct ScriptedSoundtrack final : PV::IPVSoundtrack {
    explicit ScriptedSoundtrack(double seconds, bool present = true) : length(seconds), present(present) {}
    bool Load(const std::string&) override { return present; }
    void Play() override { startedAt = present ? Engine::Time::TimeAsDouble() : -1; }
    void Stop() override { startedAt = -1; }
    bool IsPlaying() const override {
        return startedAt >= 0 && Engine::Time::TimeAsDouble() - startedAt < length;
    }
    double length;
    bool present;
    double startedAt = -1;
};

// A 16-bit stereo WAV file of a 330 Hz tone, seconds long at rate.
inline std::string ToneWav(double seconds, int rate = 48000) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    const std::uint32_t bytes = frames * 4;
    std::string out;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out += "RIFF";
    put(36 + bytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(bytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 330 * i / rate));
        put(static_cast<std::uint16_t>(v), 2);
        put(static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

// A content folder with "PV/Generated-android" (a 3-second clip: 25 pictures a second, the upper
// half a grey naming the picture, the lower half red) and "PV/Generated-audio" (3 s of tone), and
// the build's shaders linked in for drawing.
struct GeneratedPV {
    static constexpr const char* Clip = "PV/Generated";
    static constexpr double Seconds = 3.0;
    static constexpr int Fps = 25;

    GeneratedPV() {
        std::filesystem::create_directories(folder.Path() / "PV");
        VideoTest::TestClipShape shape;
        shape.Frames = static_cast<int>(Seconds * Fps);
        shape.FramesPerSecond = Fps;
        VideoTest::WriteTestClip(folder.Path() / "PV" / "Generated-android.mkv", shape);
        TestSupport::WriteFile(folder.Path() / "PV" / "Generated-audio.bytes", ToneWav(Seconds));
        std::filesystem::create_directory_symlink(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Shaders",
                                                  folder.Path() / "Shaders");
    }
    const std::filesystem::path& Root() const { return folder.Path(); }

    TestSupport::TempFolder folder{"orv-pv"};
};

} // namespace PVTest
