// Sonvare::Native::NullOutputDevice: renders into memory, paced in real time or by hand.
#pragma once

#include "native/sonvare/device/OutputDevice.h"
#include "native/sonvare/mix/Mixer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Sonvare::Native {

// Our own device type for headless runs and tests, at 48 kHz stereo. "Null Output" renders one block
// every block length on a thread of its own, on deadlines fixed from its start (a steady virtual
// pace, so its sample clock is exact); "Null Output (Manual Clock)" renders only when asked
// (RenderManual), and its clock is the count of frames rendered, so tests are sample-exact.
class NullOutputDevice : public OutputDevice {
public:
    NullOutputDevice(Mixer& mixer, bool manual, int bufferFrames);
    ~NullOutputDevice() override;

    DeviceDescription Describe() const override;
    void RenderManual(uint32_t frames, float* out) override;

private:
    void Run();

    Mixer& mixer_;
    bool manual_;
    int bufferFrames_;
    std::vector<float> block_;
    std::atomic<bool> rendering_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace Sonvare::Native
