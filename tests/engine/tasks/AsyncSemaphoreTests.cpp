// Tests of AsyncSemaphore: waiting order, the one-slot operation lock, cancellation and threads.
#include "engine/tasks/AsyncSemaphore.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Each file has its own suite name over the shared fixture.
using AsyncSemaphoreTest = Testing::TaskTest;

// The coroutine starts running inside the call and returns at its first suspension, so with a free
// slot who is recorded before Enter returns. A cancelled wait throws at the co_await and skips the
// push_back. The semaphore and order are held by reference and must outlive the task.
Task<> Enter(AsyncSemaphore& semaphore, std::vector<int>& order, int who, CancellationToken token = {}) {
    co_await semaphore.WaitAsync(token);
    order.push_back(who);
}

TEST_F(AsyncSemaphoreTest, SemaphoreServesWaitersFirstComeFirstServed) {
    AsyncSemaphore semaphore(1, 1);
    std::vector<int> order;
    std::vector<Task<>> entered;
    for (int who = 0; who < 4; ++who)
        entered.push_back(Enter(semaphore, order, who));
    // The single slot goes to 0 during its own call, and 1, 2 and 3 queue behind it: count 0,
    // three waiting.
    EXPECT_EQ(order, (std::vector<int>{0}));
    EXPECT_EQ(semaphore.CurrentCount(), 0);
    EXPECT_EQ(semaphore.WaitingCount(), 3u);
    // Each Release resumes the oldest waiter before it returns, so the order can be checked
    // without playing a frame. Enter does not give its slot back; the test makes all four releases
    // itself.
    semaphore.Release();
    semaphore.Release();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // The third release admits 3. The fourth finds nobody waiting and raises the count from 0 to
    // 1.
    semaphore.Release();
    semaphore.Release();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}

TEST_F(AsyncSemaphoreTest, OneSlotSemaphoreRefusesASecondOperationAndRejectsOverRelease) {
    AsyncSemaphore lock(1, 1);
    EXPECT_TRUE(lock.TryWait());
    EXPECT_FALSE(lock.TryWait());
    lock.Release();
    // The count is already at its maximum of 1 here, so one more release must throw and leave the
    // count alone.
    EXPECT_THROW(lock.Release(), SemaphoreFullException);
    EXPECT_EQ(lock.CurrentCount(), 1);
    EXPECT_TRUE(lock.TryWait());
    lock.Release();

    AsyncSemaphore three(1, 3);
    // 1 + 3 would exceed the maximum of 3. The release is refused as a whole rather than filled up
    // to the limit; 1 + 2 below just fits.
    EXPECT_THROW(three.Release(3), SemaphoreFullException);
    EXPECT_EQ(three.CurrentCount(), 1) << "a refused release changes nothing";
    three.Release(2);
    EXPECT_EQ(three.CurrentCount(), 3);

    // The initial count may not exceed the maximum, and a maximum of zero is refused as well.
    EXPECT_THROW(AsyncSemaphore(2, 1), std::invalid_argument);
    EXPECT_THROW(AsyncSemaphore(0, 0), std::invalid_argument);
}

TEST_F(AsyncSemaphoreTest, CancelledWaiterGivesUpItsPlace) {
    // With no slot to start with, both Enter calls below have to queue.
    AsyncSemaphore semaphore(0, 1);
    std::vector<int> order;
    CancellationTokenSource cts;
    Task<> first = Enter(semaphore, order, 1, cts.Token());
    Task<> second = Enter(semaphore, order, 2);
    cts.Cancel();
    EXPECT_TRUE(first.IsCanceled());
    // The release must pass over the cancelled first waiter and reach the second. The count stays
    // 0 because the slot was handed on, not returned.
    semaphore.Release();
    EXPECT_EQ(order, (std::vector<int>{2}));
    EXPECT_EQ(semaphore.CurrentCount(), 0);

    // A token cancelled beforehand cancels even with a free slot.
    semaphore.Release();
    // The count checked next is still 1, which shows that the cancelled wait took no slot.
    EXPECT_TRUE(semaphore.WaitAsync(cts.Token()).IsCanceled());
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}

TEST_F(AsyncSemaphoreTest, DestroyingTheSemaphoreCancelsPendingWaits) {
    // Declared outside the block so that the task outlives the semaphore and its status can be
    // read after the destructor has run.
    Task<> waiting;
    {
        AsyncSemaphore semaphore(0, 1);
        waiting = semaphore.WaitAsync();
        EXPECT_FALSE(waiting.IsCompleted());
    }
    EXPECT_TRUE(waiting.IsCanceled());
}

// Blocks the calling thread until task completes.
void BlockOn(const Task<>& task) {
    // The coroutine below uses these locals by reference, possibly from another thread, so BlockOn
    // must not return before finished is set.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda needs a
    // name and has to stay alive while its coroutine runs.
    auto signal = [&]() -> Task<> {
        // A faulted or cancelled task counts as completed too, so its exception is swallowed here;
        // otherwise the waiting thread would not be woken.
        try {
            co_await task;
        } catch (...) {
        }
        // The lock is held through notify_one, so the waiter cannot wake, return and destroy the
        // condition variable while it is still being notified.
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    };
    // Must come before the mutex is locked: if the task is already complete, the coroutine runs to
    // its end inside this call and takes the mutex on this same thread.
    Task<> watcher = signal();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

TEST_F(AsyncSemaphoreTest, SemaphoreNeverAdmitsMoreThanItsCountAcrossThreads) {
    AsyncSemaphore semaphore(2, 2);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<int> entries{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                BlockOn(semaphore.WaitAsync());
                const int now = ++inside;
                int seen = most;
                // Raises most to now if it is lower. A failed exchange reloads seen, so the loop
                // ends once the value is stored or another thread has stored one at least as high.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++entries;
                // Has to precede Release. In the other order the next thread could count itself in
                // while this one is still counted, and most could reach 3 without any fault in the
                // semaphore.
                --inside;
                semaphore.Release();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 6 threads times 200 rounds. The peak is checked only as an upper bound, since the scheduler
    // need not let two threads overlap.
    EXPECT_EQ(entries, 1200);
    EXPECT_LE(most, 2);
    EXPECT_EQ(semaphore.CurrentCount(), 2);
}

} // namespace
} // namespace Engine
