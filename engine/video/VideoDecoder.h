// Engine::VideoDecoder: one clip opened with FFmpeg, giving its pictures as YCbCr 4:2:0 planes and
// its sound as interleaved float samples.
#pragma once

#include "engine/video/VideoClip.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// A clip that cannot be opened or decoded.
class VideoDecodeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One decoded picture: 8-bit planes Y (Width × Height) and Cb, Cr (half size, rounded up), each
// stored bottom row first as textures keep them.
struct VideoFrame {
    double Time = 0;     // presentation time, seconds from the clip's start
    double Duration = 0; // seconds it stays on screen
    std::int64_t Index = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Y, U, V;
    int ChromaWidth() const { return (Width + 1) / 2; }
    int ChromaHeight() const { return (Height + 1) / 2; }
};

// What a clip holds.
struct VideoInfo {
    int Width = 0;
    int Height = 0;
    double FrameRate = 0;   // frames a second
    double Duration = 0;    // seconds
    bool FullRange = false; // Y in 0..255 rather than 16..235
    bool HasAudio = false;
    int AudioChannels = 0;
    int AudioSampleRate = 0;
};

// The clip's audio decoded whole.
struct VideoAudio {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<float> Interleaved;
};

// Reads one clip. Not thread-safe: one thread uses a decoder at a time.
class VideoDecoder {
public:
    // Opens the clip and its first video stream; throws VideoDecodeException.
    explicit VideoDecoder(std::shared_ptr<const VideoClip> clip);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const VideoInfo& Info() const { return info_; }
    // The next picture in presentation order, or nothing at the end of the clip.
    std::optional<VideoFrame> NextFrame();
    // Goes back to the key frame at or before seconds; NextFrame then continues from there.
    void Seek(double seconds);
    // The whole audio track, at most two channels, at its own sample rate (none without a track).
    // Reads the clip a second time; stops early, returning what it has, once *cancel is set.
    VideoAudio DecodeAudio(const std::atomic<bool>* cancel = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    VideoInfo info_;
};

} // namespace Engine
