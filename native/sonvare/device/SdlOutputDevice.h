// Sonvare::Native::SdlOutputDevice: an output device opened through SDL2 audio.
#pragma once

#include "native/sonvare/device/OutputDevice.h"
#include "native/sonvare/mix/Mixer.h"

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <string>

namespace Sonvare::Native {

// One SDL audio device in 32-bit float stereo. The rate is the device's own (48 kHz asked for); the
// buffer is the size asked for, or when the device refuses it the smallest larger power of two it
// takes, never SDL's 4096-frame default unless asked. The latency reported is one buffer.
class SdlOutputDevice : public OutputDevice {
public:
    // name "" opens the system's default output, which follows the system when it switches.
    SdlOutputDevice(Mixer& mixer, std::string driver, std::string name, int bufferFrames);
    ~SdlOutputDevice() override;

    DeviceDescription Describe() const override;
    bool IsLost() const override;
    bool IsSdl() const override { return true; }
    // Called by the SDL system when a driver switch closes the device under it.
    void CloseForDriverSwitch();

private:
    static void Callback(void* user, Uint8* stream, int length);
    void Close();

    Mixer& mixer_;
    std::string driver_;
    std::string name_;
    SDL_AudioDeviceID id_ = 0;
    SDL_AudioSpec obtained_{};
    std::atomic<bool> closed_{false};
};

} // namespace Sonvare::Native
