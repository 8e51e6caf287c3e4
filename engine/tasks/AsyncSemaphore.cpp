// The asynchronous semaphore: slot count and the queue of waiters.
#include "engine/tasks/AsyncSemaphore.h"

#include "engine/tasks/TaskCompletionSource.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
// Hands out a limited number of slots, queuing a shared waiter for each asynchronous wait that
// finds none free. Release, cancellation and destruction compete for a queued waiter, and
// whichever takes it out of the queue under the mutex is the one that completes its task. Tasks
// are completed and registrations disposed after the mutex is let go, since continuations run
// inline and may call the semaphore again.
struct Waiter {
    TaskCompletionSource<> completion;
    // Guarded by the semaphore's lock.
    CancellationTokenRegistration registration;
};
} // namespace

// Shared so that a cancellation callback can hold it weakly and find out that the semaphore is
// gone. Waiters are queued only while count is 0, and count rises only when the queue is empty.
struct AsyncSemaphore::Core {
    mutable std::mutex mutex;
    int count = 0;
    int max = 0;
    std::deque<std::shared_ptr<Waiter>> waiters;

    // Removes a waiter that is still queued; false when Release or the
    // destructor took it first (they complete it then).
    bool Remove(const std::shared_ptr<Waiter>& waiter) {
        // The caller must hold the mutex. Waiters are matched by pointer identity.
        auto it = std::find(waiters.begin(), waiters.end(), waiter);
        if (it == waiters.end())
            return false;
        waiters.erase(it);
        return true;
    }
};

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount) : core_(std::make_shared<Core>()) {
    if (maxCount <= 0 || initialCount < 0 || initialCount > maxCount)
        throw std::invalid_argument(
            "AsyncSemaphore needs 0 <= initial count <= maximum count, maximum above 0");
    core_->count = initialCount;
    core_->max = maxCount;
}

AsyncSemaphore::~AsyncSemaphore() {
    std::deque<std::shared_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(core_->mutex);
        // Emptying the queue under the lock makes a cancellation callback that arrives later find
        // nothing to remove.
        waiters.swap(core_->waiters);
    }
    for (auto& waiter : waiters) {
        // Disposing can wait for a callback running on another thread, and that callback needs the
        // mutex, so the lock must already be released here.
        waiter->registration.Dispose();
        waiter->completion.TrySetCanceled();
    }
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken token) {
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled(token);
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(core_->mutex);
        // The count check and the queuing share one lock; otherwise a Release between them could
        // raise the count and leave this waiter asleep beside a free slot.
        if (core_->count > 0) {
            --core_->count;
            return Task<>::CompletedTask();
        }
        core_->waiters.push_back(waiter);
    }
    Task<> task = waiter->completion.Task();
    if (!token.CanBeCanceled())
        return task;

    // Registered outside the lock: the callback runs at once when the token
    // was cancelled meanwhile, and it takes the lock itself.
    auto registration = token.Register(
        [weakCore = std::weak_ptr<Core>(core_), weakWaiter = std::weak_ptr<Waiter>(waiter), token] {
            // Weak references keep the callback from prolonging the life of the semaphore's state
            // or of a finished waiter.
            auto core = weakCore.lock();
            auto waiter = weakWaiter.lock();
            if (!core || !waiter)
                return;
            bool removed;
            {
                std::lock_guard lock(core->mutex);
                removed = core->Remove(waiter);
            }
            if (removed)
                waiter->completion.TrySetCanceled(token);
        });
    {
        std::lock_guard lock(core_->mutex);
        // The waiter may have left the queue while the callback was being registered. The
        // registration is stored only if it is still queued, where Release or the destructor will
        // find it.
        if (std::find(core_->waiters.begin(), core_->waiters.end(), waiter) != core_->waiters.end()) {
            waiter->registration = std::move(registration);
            return task;
        }
    }
    registration.Dispose(); // already released or cancelled
    return task;
}

bool AsyncSemaphore::TryWait() {
    std::lock_guard lock(core_->mutex);
    // Never overtakes a queued waiter, because count is 0 whenever one is waiting.
    if (core_->count == 0)
        return false;
    --core_->count;
    return true;
}

void AsyncSemaphore::Release(int count) {
    if (count < 1)
        throw std::invalid_argument("AsyncSemaphore::Release needs a count of 1 or more");
    std::vector<std::shared_ptr<Waiter>> woken;
    std::vector<CancellationTokenRegistration> registrations;
    {
        std::lock_guard lock(core_->mutex);
        // Subtracting avoids the overflow that adding count to the current value could cause when
        // the maximum is INT_MAX.
        if (count > core_->max - core_->count)
            throw SemaphoreFullException();
        // A woken waiter receives its slot directly and count stays put, so TryWait cannot grab it
        // in between. With two waiters, Release(3) wakes both and raises count from 0 to 1.
        for (int i = 0; i < count; ++i) {
            if (core_->waiters.empty()) {
                ++core_->count;
                continue;
            }
            woken.push_back(std::move(core_->waiters.front()));
            core_->waiters.pop_front();
            registrations.push_back(std::move(woken.back()->registration));
        }
    }
    // Unregistered before completing, so a cancellation racing with this
    // release cannot run after the waiter owns its slot.
    for (auto& registration : registrations)
        registration.Dispose();
    for (auto& waiter : woken)
        waiter->completion.TrySetResult();
}

int AsyncSemaphore::CurrentCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->count;
}

int AsyncSemaphore::MaxCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->max;
}

// A snapshot, like the two counts above: other threads may change the queue as soon as the lock is
// released.
std::size_t AsyncSemaphore::WaitingCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->waiters.size();
}

} // namespace Engine
