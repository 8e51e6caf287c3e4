// The Null device's paced render thread and its manual rendering.
#include "native/sonvare/device/NullOutputDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Sonvare::Native {

const std::vector<int>& OfferedBufferSizes() {
    static const std::vector<int> sizes{64, 128, 256, 512, 1024, 2048, 4096};
    return sizes;
}

NullOutputDevice::NullOutputDevice(Mixer& mixer, bool manual, int bufferFrames)
    : mixer_(mixer), manual_(manual), bufferFrames_(bufferFrames),
      block_(static_cast<std::size_t>(bufferFrames) * 2) {
    mixer_.DeviceStarted(NullSampleRate, bufferFrames_, manual_ ? 0 : bufferFrames_,
                         manual_ ? ClockMode::Virtual : ClockMode::Measured);
    if (!manual_)
        thread_ = std::thread([this] { Run(); });
}

NullOutputDevice::~NullOutputDevice() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // A manual render in progress on another thread finishes before the mixer is told.
    while (rendering_.load(std::memory_order_acquire))
        std::this_thread::yield();
    mixer_.DeviceStopped();
}

DeviceDescription NullOutputDevice::Describe() const {
    DeviceDescription d;
    d.typeName = NullTypeName;
    d.name = manual_ ? NullManualName : NullPacedName;
    d.activeOutputChannels = "0,1";
    d.defaultOutputChannels = "0,1";
    d.outputChannelNames = {"Left", "Right"};
    d.availableBufferSizes = OfferedBufferSizes();
    d.availableSampleRates = {NullSampleRate};
    d.currentBitDepth = 32;
    d.currentBufferSizeSamples = bufferFrames_;
    d.currentSampleRate = NullSampleRate;
    d.defaultBufferSize = DefaultBufferFrames;
    d.outputLatencyInSamples = manual_ ? 0 : bufferFrames_;
    d.isOpen = true;
    d.isPlaying = true;
    return d;
}

void NullOutputDevice::RenderManual(uint32_t frames, float* out) {
    if (!manual_)
        OutputDevice::RenderManual(frames, out);
    if (rendering_.exchange(true, std::memory_order_acq_rel))
        Fail(SONVARE_E_WRONG_STATE, "the Null device is already rendering on another thread");
    uint32_t done = 0;
    while (done < frames) {
        const int n =
            static_cast<int>(std::min<uint32_t>(frames - done, static_cast<uint32_t>(bufferFrames_)));
        mixer_.Render(out != nullptr ? out + static_cast<std::size_t>(done) * 2 : nullptr, n, 0);
        done += static_cast<uint32_t>(n);
    }
    rendering_.store(false, std::memory_order_release);
}

void NullOutputDevice::Run() {
    using Clock = std::chrono::steady_clock;
    const double periodNanos = 1e9 * static_cast<double>(bufferFrames_) / NullSampleRate;
    // Deadlines are computed from the start, never accumulated, so the pace does not drift.
    auto at = [&](auto origin, int64_t cycle) {
        return origin + std::chrono::nanoseconds(std::llround(periodNanos * static_cast<double>(cycle)));
    };
    // After a stall longer than the speaker clock would take for jitter the pace restarts from now
    // instead of racing to catch up (the lost blocks are simply not rendered), and the clock locks
    // again on the new pace.
    const auto restartAfter =
        std::chrono::nanoseconds(static_cast<int64_t>(DeviceClock::RelockNanos(periodNanos)));
    auto start = Clock::now();
    int64_t cycle = 0;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto deadline = at(start, cycle);
        if (wake_.wait_until(lock, deadline, [this] { return stop_; }))
            break;
        lock.unlock();
        // A block's time is its deadline, not the moment this thread got to it: the device's sample
        // clock is the pace itself, so a busy machine that wakes the thread late does not move it.
        mixer_.Render(
            block_.data(), bufferFrames_,
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count());
        lock.lock();
        ++cycle;
        if (Clock::now() - at(start, cycle) > restartAfter) {
            start = Clock::now();
            cycle = 0;
        }
    }
}

} // namespace Sonvare::Native
