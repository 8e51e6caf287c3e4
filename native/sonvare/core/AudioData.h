// Sonvare::Native::AudioData: decoded samples, one float array per channel, shared between owners.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Sonvare::Native {

// Planar float samples with a known or unknown (0) sample rate. Buffers, players and voices share one
// AudioData through shared_ptr; the audio thread reads it through a raw pointer that its owners keep
// alive (see RenderEpoch). Every byte of sample memory is counted so that leaks show in the totals.
class AudioData {
public:
    // Zeroed samples; lockMemory asks the kernel to keep them resident (best effort). Raises
    // SONVARE_E_INVALID_ARGUMENT for channels outside 1..64 or negative frames.
    static std::shared_ptr<AudioData> Create(int channels, int64_t frames, double sampleRate,
                                             bool lockMemory = false);
    // As Create, but the frames are left unset for a writer that fills every one (a decoder);
    // only the padding after each channel's last frame is zeroed.
    static std::shared_ptr<AudioData> CreateForOverwrite(int channels, int64_t frames, double sampleRate,
                                                         bool lockMemory = false);
    ~AudioData();
    AudioData(const AudioData&) = delete;
    AudioData& operator=(const AudioData&) = delete;

    int Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    double SampleRate() const { return sampleRate_; }
    void SetSampleRate(double rate) { sampleRate_ = rate; }
    float* Channel(int channel) { return samples_ + static_cast<int64_t>(channel) * stride_; }
    const float* Channel(int channel) const { return samples_ + static_cast<int64_t>(channel) * stride_; }
    // Shortens the audible length (the memory stays); frames must not grow.
    void Truncate(int64_t frames);
    // Seconds of audio (0 when the rate is unknown).
    double Seconds() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }

    // Bytes of sample memory held by every AudioData of the process.
    static int64_t TotalBytes() { return totalBytes_.load(std::memory_order_relaxed); }

private:
    AudioData() = default;
    static std::shared_ptr<AudioData> Allocate(int channels, int64_t frames, double sampleRate,
                                               bool lockMemory, bool zeroed);

    static inline std::atomic<int64_t> totalBytes_{0};
    float* samples_ = nullptr;
    int channels_ = 0;
    int64_t frames_ = 0;
    int64_t stride_ = 0;
    int64_t bytes_ = 0;
    double sampleRate_ = 0;
    bool locked_ = false;
};

} // namespace Sonvare::Native
