// Tools::Content video: the promotional clip (our own animation, VP9 in WebM through FFmpeg) and its soundtrack.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Sonvare::Native {
class AudioData;
}

namespace Tools::Content {

// Clip size and timing.
inline constexpr int ClipWidth = 640;
inline constexpr int ClipHeight = 360;
inline constexpr int ClipFps = 30;
inline constexpr int ClipFrames = 120; // 4 s

// The clip as a WebM file (VP9, bit-exact muxing, so two runs give the same bytes). Throws
// std::runtime_error when FFmpeg has no VP9 encoder or encoding fails.
std::vector<std::uint8_t> EncodeClip();

// The soundtrack: a rising chord with a beat, exactly as long as the clip, stereo at 48 kHz.
std::shared_ptr<Sonvare::Native::AudioData> RenderClipSound();

} // namespace Tools::Content
