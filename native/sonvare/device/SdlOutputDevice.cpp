// Opening SDL audio devices with our buffer-size rule, their callback and their loss.
#include "native/sonvare/device/SdlOutputDevice.h"

#include "native/sonvare/device/SdlAudioSystem.h"

#include <SDL2/SDL.h>

namespace Sonvare::Native {

SdlOutputDevice::SdlOutputDevice(Mixer& mixer, std::string driver, std::string name, int bufferFrames)
    : mixer_(mixer), driver_(std::move(driver)), name_(std::move(name)) {
    auto& system = SdlAudioSystem::Instance();
    // Held to the end of the constructor, so no other thread can switch the driver between Use and
    // Register. Use and Register lock it again on this thread.
    std::lock_guard lock(system.Mutex());
    system.Use(driver_);
    std::string error;
    // The asked size first, then larger powers of two: a smaller buffer is never given up for SDL's
    // own large default.
    for (int frames = bufferFrames; frames <= MaxBufferFrames; frames *= 2) {
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(NullSampleRate);
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = static_cast<Uint16>(std::min(frames, 32768));
        wanted.callback = &SdlOutputDevice::Callback;
        wanted.userdata = this;
        // Only the rate and the buffer size may differ from what was asked. SDL converts the rest,
        // so the callback can rely on stereo float samples, and later code reads obtained_ instead
        // of wanted.
        id_ = SDL_OpenAudioDevice(name_.empty() ? nullptr : name_.c_str(), 0, &wanted, &obtained_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (id_ != 0)
            break;
        // Copied at once, because later SDL calls can replace the text; the last failed try is the
        // one reported.
        error = SDL_GetError();
    }
    if (id_ == 0)
        Fail(SONVARE_E_DEVICE, "cannot open SDL audio device " +
                                   (name_.empty() ? std::string("(default)") : name_) + " on " + driver_ +
                                   ": " + error);
    // The device opens paused: the mixer learns the format before the first callback.
    mixer_.DeviceStarted(obtained_.freq, obtained_.samples, obtained_.samples, ClockMode::Measured);
    // Registered only after a successful open: a constructor that raises gets no destructor call,
    // so an earlier entry would be left dangling.
    system.Register(this);
    SDL_PauseAudioDevice(id_, 0);
}

SdlOutputDevice::~SdlOutputDevice() {
    auto& system = SdlAudioSystem::Instance();
    std::lock_guard lock(system.Mutex());
    system.Unregister(this);
    Close();
}

void SdlOutputDevice::Close() {
    // Both a driver switch and the destructor come here; the exchange lets just the first close
    // the device and tell the mixer.
    if (closed_.exchange(true))
        return;
    // Returns once the callback has finished; after that the mixer has no renderer.
    SDL_CloseAudioDevice(id_);
    mixer_.DeviceStopped();
}

void SdlOutputDevice::CloseForDriverSwitch() {
    Close();
}

void SdlOutputDevice::Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlOutputDevice*>(user);
    // The length is in bytes and a stereo float frame takes 8, so 2048 bytes are 256 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    self->mixer_.Render(reinterpret_cast<float*>(stream), frames, DeviceClock::NowNanos());
}

bool SdlOutputDevice::IsLost() const {
    // Checked first, because id_ no longer names an open device after Close. A device closed by a
    // driver switch therefore counts as lost.
    if (closed_.load())
        return true;
    auto& system = SdlAudioSystem::Instance();
    std::lock_guard lock(system.Mutex());
    return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED;
}

DeviceDescription SdlOutputDevice::Describe() const {
    DeviceDescription d;
    d.typeName = driver_;
    d.name = name_;
    if (d.name.empty()) {
        // An empty name means the system default was opened, so its name is looked up on each call
        // and can change between calls.
        d.name = SdlAudioSystem::Instance().DefaultOutputName();
        if (d.name.empty())
            d.name = "Default Output";
    }
    d.activeOutputChannels = "0,1";
    d.defaultOutputChannels = "0,1";
    d.outputChannelNames = {"Left", "Right"};
    d.availableBufferSizes = OfferedBufferSizes();
    d.availableSampleRates = {static_cast<double>(obtained_.freq)};
    d.currentBitDepth = 32;
    // The size SDL granted, not the one asked for: if 256 was asked and 512 granted, both the
    // buffer size and the latency read 512.
    d.currentBufferSizeSamples = obtained_.samples;
    d.currentSampleRate = obtained_.freq;
    d.defaultBufferSize = DefaultBufferFrames;
    d.outputLatencyInSamples = obtained_.samples;
    d.isOpen = !closed_.load();
    d.isPlaying = !IsLost();
    return d;
}

} // namespace Sonvare::Native
