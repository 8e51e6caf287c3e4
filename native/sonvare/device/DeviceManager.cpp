// Device setup, opening with fallbacks, lost-device recovery and the watchdog callback.
#include "native/sonvare/device/DeviceManager.h"

#include <cmath>

#include "native/sonvare/device/DeviceWatcher.h"
#include "native/sonvare/device/NullOutputDevice.h"
#include "native/sonvare/device/SdlAudioSystem.h"
#include "native/sonvare/device/SdlOutputDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Sonvare::Native {

void DeviceManager::DaemonCallback::Render(float*, float*, const RenderContext&) {
    count.fetch_add(1, std::memory_order_acq_rel);
    lastNanos.store(DeviceClock::NowNanos(), std::memory_order_release);
}

DeviceManager::DeviceManager() : Object(ObjectKind) {
    DeviceWatcher::Instance().Add(this);
}

DeviceManager::~DeviceManager() {
    DeviceWatcher::Instance().Remove(this);
    std::lock_guard lock(mutex_);
    device_.reset();
}

std::vector<std::string> DeviceManager::TypeNamesLocked() {
    auto names = SdlAudioSystem::Instance().Drivers();
    names.emplace_back(NullTypeName);
    return names;
}

std::string DeviceManager::ResolveType(const std::string& type) const {
    if (!type.empty())
        return type;
    if (const char* preset = std::getenv("SONVARE_DEVICE_TYPE"); preset != nullptr && preset[0] != '\0')
        return preset;
    const std::string sdl = SdlAudioSystem::Instance().DefaultDriver();
    return sdl.empty() ? NullTypeName : sdl;
}

void DeviceManager::OpenLocked(const DeviceSetup& setup) {
    // Two devices must never render one mixer at once: the old one goes first.
    device_.reset();
    const std::string type = ResolveType(setup.type);
    const int frames = setup.bufferFrames > 0 ? setup.bufferFrames : DefaultBufferFrames;
    if (type == NullTypeName) {
        device_ = std::make_unique<NullOutputDevice>(mixer_, setup.name == NullManualName, frames);
        return;
    }
    const auto drivers = SdlAudioSystem::Instance().Drivers();
    if (std::find(drivers.begin(), drivers.end(), type) == drivers.end())
        Fail(SONVARE_E_NOT_FOUND, "unknown output device type " + type);
    device_ = std::make_unique<SdlOutputDevice>(mixer_, type, setup.name, frames);
}

void DeviceManager::FallBackLocked(const std::string& reason) {
    lastError_ = reason;
    DeviceSetup null{NullTypeName, "", setup_.bufferFrames};
    OpenLocked(null);
}

void DeviceManager::EnsureOpenLocked() {
    if (opened_)
        return;
    opened_ = true;
    try {
        OpenLocked(setup_);
    } catch (const Error& e) {
        FallBackLocked(e.what());
    }
}

void DeviceManager::ApplyLocked(const DeviceSetup& setup) {
    if (!opened_) {
        setup_ = setup;
        return;
    }
    try {
        OpenLocked(setup);
        setup_ = setup;
        lastError_.clear();
    } catch (const Error& e) {
        lastError_ = e.what();
        try {
            OpenLocked(setup_);
        } catch (const Error& again) {
            FallBackLocked(again.what());
        }
        throw;
    }
    DeviceWatcher::Instance().Notify(this);
}

void DeviceManager::Initialize() {
    std::lock_guard lock(mutex_);
    EnsureOpenLocked();
}

void DeviceManager::SetChangeListener(SonvareJuceAudioDeviceManagerChangeListenerCallback callback,
                                      void* context) {
    std::lock_guard lock(mutex_);
    listener_ = callback;
    listenerContext_ = context;
}

std::pair<SonvareJuceAudioDeviceManagerChangeListenerCallback, void*> DeviceManager::Listener() const {
    std::lock_guard lock(mutex_);
    return {listener_, listenerContext_};
}

std::vector<DeviceTypeDescription> DeviceManager::AvailableTypes() {
    std::lock_guard lock(mutex_);
    std::vector<DeviceTypeDescription> types;
    auto& sdl = SdlAudioSystem::Instance();
    for (const auto& driver : sdl.Drivers())
        types.push_back({driver, sdl.OutputNames(driver)});
    types.push_back({NullTypeName, {NullPacedName, NullManualName}});
    return types;
}

DeviceDescription DeviceManager::CurrentDevice() {
    std::lock_guard lock(mutex_);
    EnsureOpenLocked();
    if (!device_) {
        DeviceDescription closed;
        closed.typeName = ResolveType(setup_.type);
        closed.defaultBufferSize = DefaultBufferFrames;
        return closed;
    }
    return device_->Describe();
}

std::string DeviceManager::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void DeviceManager::SetType(const std::string& type) {
    std::lock_guard lock(mutex_);
    // Our own type needs no look at SDL's drivers.
    if (type != NullTypeName) {
        const auto names = TypeNamesLocked();
        if (std::find(names.begin(), names.end(), type) == names.end())
            Fail(SONVARE_E_NOT_FOUND, "unknown output device type " + type);
    }
    ApplyLocked(DeviceSetup{type, "", setup_.bufferFrames});
}

void DeviceManager::SetName(const std::string& name) {
    std::lock_guard lock(mutex_);
    const std::string type = ResolveType(setup_.type);
    if (!name.empty()) {
        std::vector<std::string> names;
        if (type == NullTypeName)
            names = {NullPacedName, NullManualName};
        else
            names = SdlAudioSystem::Instance().OutputNames(type);
        if (std::find(names.begin(), names.end(), name) == names.end())
            Fail(SONVARE_E_NOT_FOUND, "no output device \"" + name + "\" of type " + type);
    }
    ApplyLocked(DeviceSetup{setup_.type, name, setup_.bufferFrames});
}

void DeviceManager::SetBufferSize(int frames) {
    if (frames < MinBufferFrames || frames > MaxBufferFrames)
        Fail(SONVARE_E_LIMIT_EXCEEDED, "buffer size outside 16..16384 frames");
    std::lock_guard lock(mutex_);
    ApplyLocked(DeviceSetup{setup_.type, setup_.name, frames});
}

void DeviceManager::AddCallback(AudioCallback* callback) {
    {
        std::lock_guard lock(mutex_);
        EnsureOpenLocked();
    }
    mixer_.Add(callback);
}

void DeviceManager::RenderNull(uint32_t frames, float* out) {
    std::lock_guard lock(mutex_);
    EnsureOpenLocked();
    if (!device_)
        Fail(SONVARE_E_WRONG_STATE, "no output device");
    device_->RenderManual(frames, out);
}

int64_t DeviceManager::NextFrameTime() {
    {
        std::lock_guard lock(mutex_);
        EnsureOpenLocked();
    }
    double nanos = 0;
    if (!mixer_.Clock().InstantOfFrame(static_cast<double>(mixer_.RenderedFrames()), nanos))
        Fail(SONVARE_E_WRONG_STATE, "the device's clock has no reading yet");
    return static_cast<int64_t>(std::llround(nanos));
}

void DeviceManager::EnableDaemon() {
    {
        std::lock_guard lock(mutex_);
        EnsureOpenLocked();
        daemonEnabled_ = true;
    }
    mixer_.Add(&daemon_);
}

bool DeviceManager::DaemonStopped() const {
    {
        std::lock_guard lock(mutex_);
        if (!daemonEnabled_)
            return true;
    }
    if (!mixer_.IsRunning())
        return true;
    const int64_t last = daemon_.lastNanos.load(std::memory_order_acquire);
    return last == 0 || DeviceClock::NowNanos() - last > 1'000'000'000;
}

bool DeviceManager::CheckDevice(bool sdlChanged) {
    std::lock_guard lock(mutex_);
    if (!device_)
        return false;
    if (!device_->IsLost())
        return sdlChanged && device_->IsSdl();
    const std::string lostName = device_->Describe().name;
    // A driver switch by another manager makes this one follow SDL's current driver.
    DeviceSetup setup = setup_;
    const std::string current = SdlAudioSystem::Instance().CurrentDriver();
    if (!current.empty() && ResolveType(setup.type) != NullTypeName && ResolveType(setup.type) != current)
        setup.type = current;
    lastError_ = "the output device \"" + lostName + "\" was lost";
    try {
        OpenLocked(setup);
    } catch (const Error&) {
        try {
            setup.name.clear();
            OpenLocked(setup);
        } catch (const Error& e) {
            FallBackLocked(lastError_ + "; " + e.what());
        }
    }
    return true;
}

} // namespace Sonvare::Native
