// Sonvare::Native::Mixer: the lock-free sum of a device manager's audio callbacks.
#pragma once

#include "native/sonvare/core/RenderEpoch.h"
#include "native/sonvare/mix/AudioCallback.h"
#include "native/sonvare/mix/DeviceClock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Sonvare::Native {

// Sums its callbacks into interleaved stereo blocks for one output device at a time. The callback
// list is an immutable array swapped by control threads (read-copy-update), so the audio thread walks
// it without locks; a removal returns only after the render pass that may still use the callback has
// ended. Mixer frames count on across device changes, and the speaker clock maps them to time.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Control side. Adding twice keeps one entry; removing an absent callback does nothing.
    void Add(AudioCallback* callback);
    void Remove(AudioCallback* callback);
    bool Contains(AudioCallback* callback) const;

    // Control side, around a device's life: before its first render and after its last.
    void DeviceStarted(double rate, int blockFrames, int64_t latencyFrames, ClockMode mode);
    void DeviceStopped();

    // The audio thread of the running device: renders frames into interleaved stereo out, asked for
    // at steady time nowNanos.
    void Render(float* out, int frames, int64_t nowNanos);

    // Any thread.
    const DeviceClock& Clock() const { return clock_; }
    double DeviceRate() const { return rate_.load(std::memory_order_acquire); }
    // Frames rendered so far.
    int64_t RenderedFrames() const { return rendered_.load(std::memory_order_acquire); }
    // Audio cycles since the current device started, modulo 2^31.
    int32_t Cycles() const {
        return static_cast<int32_t>(cycles_.load(std::memory_order_acquire) & 0x7FFFFFFFu);
    }
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }

private:
    struct CallbackList {
        std::vector<AudioCallback*> items;
    };
    void Publish(std::vector<AudioCallback*> items);

    mutable std::mutex control_;
    std::atomic<CallbackList*> list_;
    RenderSlot* slot_;
    DeviceClock clock_;
    std::atomic<double> rate_{48000};
    std::atomic<int64_t> rendered_{0};
    std::atomic<uint32_t> cycles_{0};
    std::atomic<bool> running_{false};
    // Audio thread only.
    int64_t frame_ = 0;
    alignas(64) std::array<float, MaxBlockFrames> left_{};
    alignas(64) std::array<float, MaxBlockFrames> right_{};
};

} // namespace Sonvare::Native
