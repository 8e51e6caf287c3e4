// The shared state behind a cancellation source and its tokens (library-internal).
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::Detail {

class SchedulerCore;

// State of one source: the cancelled flag, the registered callbacks, links to
// parent tokens and the CancelAfter due time.
class CancellationState {
public:
    CancellationState() = default;
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    bool IsCancellationRequested() const { return cancelled_.load(std::memory_order_acquire); }
    // Registers callback and returns its id; returns 0 and leaves the callback
    // to the caller when the state is already cancelled.
    std::uint64_t TryRegister(std::function<void()>& callback);
    // Removes a callback; waits while it runs on another thread.
    void Unregister(std::uint64_t id);
    void Cancel();
    void AddLink(CancellationTokenRegistration registration);
    void Dispose();
    bool IsDisposed() const { return disposed_.load(std::memory_order_acquire); }

private:
    friend class SchedulerCore;
    // CancelAfter bookkeeping, guarded by the scheduler's timer lock.
    std::int64_t dueNanoseconds_ = INT64_MAX;
    bool timerQueued_ = false;

    struct Callback {
        std::uint64_t id;
        std::function<void()> fn;
    };
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> disposed_{false};
    std::mutex mutex_;
    std::condition_variable callbackDone_;
    std::deque<Callback> callbacks_;
    std::uint64_t nextId_ = 0;
    std::uint64_t runningId_ = 0;
    std::thread::id runningThread_;
    // Registrations with parent tokens; released with the state, which
    // unregisters them.
    std::vector<CancellationTokenRegistration> links_;
};

// Incremented by every cancellation anywhere; the task scheduler compares it
// between phases to find waits whose token was cancelled.
std::uint64_t CancellationEpoch();

// Queues a source for its CancelAfter due time (TaskScheduler.cpp).
void ScheduleCancellation(const std::shared_ptr<CancellationState>& state, std::int64_t dueNanoseconds);
// Forgets a pending CancelAfter of this source.
void UnscheduleCancellation(CancellationState& state);

} // namespace Engine::Detail
