// Engine::AsyncSemaphore: a counting semaphore whose waits are awaitable tasks.
#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <climits>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace Engine {

// Thrown by AsyncSemaphore::Release when the count would pass its maximum.
class SemaphoreFullException : public std::runtime_error {
public:
    SemaphoreFullException() : std::runtime_error("The semaphore is already at its maximum count.") {}
};

// Limits how many operations run at once; a one-slot semaphore is the lock
// that refuses a second UI operation while one runs (TryWait). Waiters are
// served first come, first served; a released waiter's continuation runs
// inline in Release, on the releasing thread, and a cancelled one's on the
// cancelling thread. Destroying the semaphore cancels the waits still
// pending. Thread-safe; a slot taken on one thread may be given back on
// another.
class AsyncSemaphore {
public:
    // Throws std::invalid_argument unless 0 <= initialCount <= maxCount and maxCount > 0.
    explicit AsyncSemaphore(int initialCount, int maxCount = INT_MAX);
    ~AsyncSemaphore();
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Takes a slot: completed at once when one is free, otherwise when a
    // Release hands one over. A cancelled token cancels the task (at once when
    // it already is, even with a free slot) and gives the place up.
    Task<> WaitAsync(CancellationToken token = {});
    // Takes a free slot without waiting; false when none is free.
    bool TryWait();
    // Gives count slots back: each wakes the oldest waiter or raises the
    // count. Throws SemaphoreFullException (changing nothing) when the count
    // would pass the maximum.
    void Release(int count = 1);

    int CurrentCount() const;
    int MaxCount() const;
    std::size_t WaitingCount() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace Engine
