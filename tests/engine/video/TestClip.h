// Writes small video clips for the video tests with FFmpeg's encoders: every frame's upper half a
// grey that names the frame, its lower half red, and a tone as sound.
#pragma once

#include <cstdint>
#include <filesystem>

namespace VideoTest {

struct TestClipShape {
    int Width = 64;
    int Height = 64;
    int FramesPerSecond = 25;
    int Frames = 50;
    // A stereo 440 Hz tone over the clip's length (Matroska PCM).
    bool Sound = true;
    int SampleRate = 48000;
};

// The studio-range luma of frame i's upper half: 16 + 4 i, so 50 frames stay distinct and inside 16..235.
inline std::uint8_t FrameLuma(int frame) {
    return static_cast<std::uint8_t>(16 + 4 * (frame % 55));
}
// The lower half: BT.709 studio-range red.
inline constexpr std::uint8_t RedY = 63, RedU = 102, RedV = 240;

// Encodes the clip (MPEG-4 Part 2 pictures, Matroska container) into file; throws std::runtime_error.
void WriteTestClip(const std::filesystem::path& file, const TestClipShape& shape = {});

} // namespace VideoTest
