// Sonvare::Native::DeviceWatcher: the native thread that notices device changes and calls listeners.
#pragma once

#include "native/sonvare/device/SdlAudioSystem.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Sonvare::Native {

class DeviceManager;

// One thread for the process, started with the first manager: every 500 ms it polls SDL's device list
// and default device and asks each manager to check its device (reopening a lost one); managers whose
// devices changed, and managers that applied a new setup, get their change listener called from this
// thread, never from inside the caller's entry point.
class DeviceWatcher {
public:
    static DeviceWatcher& Instance();
    void Add(DeviceManager* manager);
    // After this returns no listener or check of the manager runs or will run (unless called from
    // inside that listener, on the watcher thread).
    void Remove(DeviceManager* manager);
    void Notify(DeviceManager* manager);
    // Stops the thread for good (when the library unloads or the process ends).
    void Shutdown();

private:
    DeviceWatcher() = default;
    void Run();
    // With lock held: runs work for one manager, with the lock released meanwhile.
    template <typename Work>
    void WithManager(std::unique_lock<std::mutex>& lock, DeviceManager* manager, Work work);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<DeviceManager*> managers_;
    std::deque<DeviceManager*> pending_;
    DeviceManager* busy_ = nullptr;
    SdlSnapshot last_;
    std::thread thread_;
};

} // namespace Sonvare::Native
