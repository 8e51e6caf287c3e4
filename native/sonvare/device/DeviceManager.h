// Sonvare::Native::DeviceManager: the handle behind a device manager: setup, device, mixer, listener.
#pragma once

#include "native/sonvare/api/SonvareBase.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/device/DeviceInfo.h"
#include "native/sonvare/device/OutputDevice.h"
#include "native/sonvare/mix/Mixer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sonvare::Native {

// The device a manager asks for; empty strings mean "the default".
struct DeviceSetup {
    std::string type;
    std::string name;
    int bufferFrames = 0;
};

// One output device manager. Its device opens on first need; until then setup changes are only
// remembered. The default type is $SONVARE_DEVICE_TYPE when set, else the driver SDL picks; when the
// default cannot open, the manager falls back to the paced Null device and keeps SDL's reason as its
// last error. A setup change that fails returns its failure and restores the previous device. Lost
// devices are reopened by the watcher thread, which also calls the change listener.
class DeviceManager : public Object {
public:
    static constexpr Kind ObjectKind = Kind::DeviceManager;
    DeviceManager();
    ~DeviceManager() override;

    void Initialize();
    void SetChangeListener(SonvareJuceAudioDeviceManagerChangeListenerCallback callback, void* context);
    std::vector<DeviceTypeDescription> AvailableTypes();
    DeviceDescription CurrentDevice();
    std::string LastError() const;
    int32_t XRunCount() const { return mixer_.Cycles(); }
    // The steady instant at which the next rendered frame reaches the speaker; raises
    // SONVARE_E_WRONG_STATE while the clock has no reading.
    int64_t NextFrameTime();
    void SetType(const std::string& type);
    void SetName(const std::string& name);
    void SetBufferSize(int frames);
    void AddCallback(AudioCallback* callback);
    void RemoveCallback(AudioCallback* callback) { mixer_.Remove(callback); }
    void RenderNull(uint32_t frames, float* out);

    void EnableDaemon();
    int64_t DaemonCount() const { return daemon_.count.load(std::memory_order_acquire); }
    bool DaemonStopped() const;

    // The watcher thread: reopens a lost device; true when the listener should hear of a change.
    bool CheckDevice(bool sdlChanged);
    // The listener, read by the watcher thread.
    std::pair<SonvareJuceAudioDeviceManagerChangeListenerCallback, void*> Listener() const;

private:
    // Counts render calls for the watchdog entry points.
    struct DaemonCallback : AudioCallback {
        ~DaemonCallback() override { DetachFromMixers(); }
        void Render(float*, float*, const RenderContext&) override;
        std::atomic<int64_t> count{0};
        std::atomic<int64_t> lastNanos{0};
    };

    std::string ResolveType(const std::string& type) const;
    void EnsureOpenLocked();
    void OpenLocked(const DeviceSetup& setup);
    void FallBackLocked(const std::string& reason);
    void ApplyLocked(const DeviceSetup& setup);
    std::vector<std::string> TypeNamesLocked();

    mutable std::mutex mutex_;
    Mixer mixer_;
    DaemonCallback daemon_;
    std::unique_ptr<OutputDevice> device_;
    DeviceSetup setup_;
    bool opened_ = false;
    bool daemonEnabled_ = false;
    std::string lastError_;
    SonvareJuceAudioDeviceManagerChangeListenerCallback listener_ = nullptr;
    void* listenerContext_ = nullptr;
};

} // namespace Sonvare::Native
