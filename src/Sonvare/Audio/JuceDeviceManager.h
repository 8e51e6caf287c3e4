// Sonvare::Audio::JuceDeviceManager: the managed handle of libSonvare's output-device manager.
#pragma once

#include "native/sonvare/api/SonvareBase.h"
#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Audio/AudioIODeviceInfoWrapper.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sonvare::Audio {

// Lists device types and devices, reports the current device, selects type, device and buffer size,
// carries the players as audio callbacks and reports device changes through a callback (on a native
// thread). Takes no lock; every operation fails with ObjectDisposedException once disposed.
class JuceDeviceManager : public Common::Native::DisposableNativeObject {
public:
    // A new manager; the first call also runs the platform's audio initialisation (whose failure is
    // raised again by every later call).
    static std::unique_ptr<JuceDeviceManager> Create();
    ~JuceDeviceManager() override;

    void Initialize();
    void SetChangeListenerCallback(SonvareJuceAudioDeviceManagerChangeListenerCallback callback,
                                   void* context);
    // Raise "GetAvailableDeviceTypes Error" / "GetCurrentAudioDeviceInfo Error" on failure.
    std::unique_ptr<AudioIODeviceTypeInfoListWrapper> GetAvailableDeviceTypesWrapper();
    std::unique_ptr<AudioIODeviceInfoWrapper> GetCurrentAudioDeviceInfoWrapper();
    // The wrappers' values (nothing when their JSON cannot be read); the wrapper is disposed.
    std::optional<std::vector<Model::AudioIODeviceTypeInfo>> GetAvailableDeviceTypes();
    std::optional<Model::AudioIODeviceInfo> GetCurrentAudioDeviceInfo();
    // Raises "GetCurrentAudioDeviceLastError Error" on failure.
    std::string GetCurrentAudioDeviceGetLastError();
    // The device's audio cycles so far (modulo 2^31): it rises while the device runs.
    int32_t GetCurrentAudioDeviceGetXRunCount();
    // The steady-clock nanoseconds (Engine::Clock::FromSteadyNanoseconds gives the engine instant) at which the next frame the device renders reaches
    // the speaker; fails while the device's clock has no reading.
    int64_t GetCurrentAudioDeviceNextFrameTime();
    void SetCurrentOutputDeviceType(std::string_view deviceType);
    void SetCurrentOutputDeviceName(std::string_view deviceName);
    void SetCurrentBufferSize(int32_t bufferSize);
    void AddAudioCallback(const Common::Native::INativePtrHolder& callback);
    void RemoveAudioCallback(void* callback);
    void RemoveAudioCallback(const Common::Native::INativePtrHolder& callback);

    // Headless runs and tests: renders frames of the manual-clock Null device on this thread and
    // returns them as interleaved stereo.
    std::vector<float> RenderNullOutput(uint32_t frames);

private:
    JuceDeviceManager();
};

} // namespace Sonvare::Audio
