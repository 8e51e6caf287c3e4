// The watcher thread: SDL polling, device checks and listener calls.
#include "native/sonvare/device/DeviceWatcher.h"

#include "native/sonvare/device/DeviceManager.h"

#include <algorithm>
#include <chrono>

namespace Sonvare::Native {

namespace {

DeviceWatcher* instance = nullptr;
std::mutex threadMutex;
// Read and written under the watcher's mutex_. Nothing sets it back to false, so an Add after
// Shutdown starts no thread.
bool stopping = false;

// Stops the thread when the library's statics go, before anything the listeners use is destroyed.
struct Stopper {
    ~Stopper();
} stopper;

} // namespace

DeviceWatcher& DeviceWatcher::Instance() {
    // Never deleted, so its mutex and lists still exist for a manager removed during static
    // destruction.
    static DeviceWatcher* watcher = instance = new DeviceWatcher();
    return *watcher;
}

Stopper::~Stopper() {
    if (instance != nullptr)
        instance->Shutdown();
}

void DeviceWatcher::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping = true;
    }
    wake_.notify_all();
    std::lock_guard lock(threadMutex);
    // A thread cannot join itself: when a listener calls Shutdown on the watcher thread, only the
    // flag is set, and Run ends once that listener returns.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void DeviceWatcher::Add(DeviceManager* manager) {
    std::lock_guard lock(mutex_);
    managers_.push_back(manager);
    std::lock_guard threadLock(threadMutex);
    if (!thread_.joinable() && !stopping)
        thread_ = std::thread([this] { Run(); });
}

void DeviceWatcher::Remove(DeviceManager* manager) {
    std::unique_lock lock(mutex_);
    managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
    pending_.erase(std::remove(pending_.begin(), pending_.end(), manager), pending_.end());
    if (std::this_thread::get_id() == thread_.get_id())
        return;
    // WithManager clears busy_ under the lock after the work ends. On the watcher thread this wait
    // would never finish, because the work that has to end is the caller itself, hence the return
    // above.
    idle_.wait(lock, [&] { return busy_ != manager; });
}

void DeviceWatcher::Notify(DeviceManager* manager) {
    {
        std::lock_guard lock(mutex_);
        if (std::find(pending_.begin(), pending_.end(), manager) == pending_.end())
            pending_.push_back(manager);
    }
    wake_.notify_all();
}

template <typename Work>
void DeviceWatcher::WithManager(std::unique_lock<std::mutex>& lock, DeviceManager* manager, Work work) {
    // The manager may have been removed while the lock was free, so membership is checked before
    // the pointer is used. This also covers a check that queues its manager after Remove has
    // already cleared pending_.
    if (std::find(managers_.begin(), managers_.end(), manager) == managers_.end())
        return;
    busy_ = manager;
    lock.unlock();
    work();
    lock.lock();
    busy_ = nullptr;
    idle_.notify_all();
}

void DeviceWatcher::Run() {
    using Clock = std::chrono::steady_clock;
    constexpr auto PollPeriod = std::chrono::milliseconds(500);
    auto nextPoll = Clock::now() + PollPeriod;
    std::unique_lock lock(mutex_);
    while (!stopping) {
        wake_.wait_until(lock, nextPoll, [&] { return stopping || !pending_.empty(); });
        if (stopping)
            break;
        if (Clock::now() >= nextPoll) {
            nextPoll = Clock::now() + PollPeriod;
            lock.unlock();
            const SdlSnapshot snapshot = SdlAudioSystem::Instance().Poll();
            lock.lock();
            // A difference counts only within one running driver: two outputs becoming three gives
            // true, while the first poll or one after a driver switch just sets the new baseline.
            const bool changed =
                !snapshot.driver.empty() && snapshot.driver == last_.driver && !(snapshot == last_);
            last_ = snapshot;
            // A copy, because WithManager releases the lock and Add or Remove may change managers_
            // during the loop.
            const auto managers = managers_;
            for (DeviceManager* manager : managers) {
                bool notify = false;
                WithManager(lock, manager, [&] { notify = manager->CheckDevice(changed); });
                if (notify && std::find(pending_.begin(), pending_.end(), manager) == pending_.end())
                    pending_.push_back(manager);
            }
        }
        while (!pending_.empty() && !stopping) {
            DeviceManager* manager = pending_.front();
            // Taken off the queue before the call, so a Notify made while the listener runs queues
            // another call.
            pending_.pop_front();
            WithManager(lock, manager, [&] {
                const auto [callback, context] = manager->Listener();
                if (callback != nullptr)
                    callback(context);
            });
        }
    }
    lock.unlock();
    SdlAudioSystem::ReleaseThreadState();
}

} // namespace Sonvare::Native
