// Tests of Task and TaskCompletionSource: eager start, results, failures, sharing, threads, forgetting.
#include "engine/core/MainThread.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using Testing::MessageOf;
// Each file has its own suite name over the shared fixture.
using TaskFlowTest = Testing::TaskTest;

// The log is held by reference in the coroutine frame, so the caller's vector must outlive the
// task. Its two entries show which side of the await has run.
Task<int> AddOneWhenDone(Task<int> source, std::vector<std::string>& log) {
    log.push_back("before");
    const int value = co_await source;
    log.push_back("after");
    co_return value + 1;
}

TEST_F(TaskFlowTest, RunsEagerlyUpToTheFirstSuspensionAndResumesInlineOnCompletion) {
    TaskCompletionSource<int> source;
    std::vector<std::string> log;
    Task<int> task = AddOneWhenDone(source.Task(), log);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    // Reading a pending task throws at once; it neither blocks nor steps frames until a result
    // arrives.
    EXPECT_THROW(task.GetResult(), InvalidOperationException);

    // The waiting coroutine resumes inside this call, so "after" is logged and 41 + 1 = 42 is
    // stored before SetResult returns. No frame is stepped in this test.
    source.SetResult(41);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 42);
}

// Both awaits use the same named handle, so the first must leave the value in place for the
// second: 21 + 21 = 42.
Task<int> SumTwice(Task<int> task) {
    const int a = co_await task;
    const int b = co_await task;
    co_return a + b;
}

TEST_F(TaskFlowTest, AwaitingACompletedTaskDoesNotSuspendAndCanBeRepeated) {
    Task<int> sum = SumTwice(Task<int>::FromResult(21));
    ASSERT_TRUE(sum.IsCompleted()) << "no frame or thread was needed";
    EXPECT_EQ(sum.GetResult(), 42);

    auto body = []() -> Task<> { co_await Task<>::CompletedTask(); };
    EXPECT_TRUE(body().IsCompletedSuccessfully());
}

// There is no await in here, so the task is already finished when the call returns. The co_return
// makes this a coroutine, which is why a throw ends up in the task instead of reaching the caller.
Task<int> Finish(int how) {
    if (how == 1)
        throw std::runtime_error("disk full");
    if (how == 2)
        throw OperationCanceledException();
    co_return 5;
}

// The cancellation handler has to come first: OperationCanceledException is also a std::exception,
// so in the other order a canceled task would be described as "failed: ...".
Task<std::string> Describe(Task<int> task) {
    try {
        co_return std::to_string(co_await task);
    } catch (const OperationCanceledException&) {
        co_return "canceled";
    } catch (const std::exception& e) {
        co_return std::string("failed: ") + e.what();
    }
}

TEST_F(TaskFlowTest, OutcomeOfTheCoroutineBodyBecomesTheStatus) {
    struct Case {
        int how;
        TaskStatus status;
        std::string awaited;
    };
    const Case cases[] = {
        {0, TaskStatus::Succeeded, "5"},
        {1, TaskStatus::Faulted, "failed: disk full"},
        {2, TaskStatus::Canceled, "canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awaited);
        Task<int> task = Finish(c.how);
        EXPECT_EQ(task.Status(), c.status);
        // The task is already complete, so Describe finishes within the call and its result can be
        // read directly. Its await also observes the failure, which keeps it off the list that
        // teardown checks.
        EXPECT_EQ(Describe(task).GetResult(), c.awaited);
        if (c.status != TaskStatus::Succeeded) {
            EXPECT_ANY_THROW(task.GetResult());
        }
    }
    EXPECT_EQ(MessageOf(Finish(2).Exception()), "The operation was canceled.");
}

TEST_F(TaskFlowTest, EmptyHandleAndFactoriesReportTheirState) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW((void)empty.Status(), InvalidOperationException);

    EXPECT_EQ(Task<int>::FromResult(3).GetResult(), 3);
    Task<int> faulted = Task<int>::FromException(std::runtime_error("x"));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(MessageOf(faulted.Exception()), "x");
    CancellationTokenSource cts;
    // The source itself is never canceled here. The token only goes along with the outcome and
    // must come back in the exception, which is why the test catches it by hand below.
    Task<> canceled = Task<>::FromCanceled(cts.Token());
    ASSERT_TRUE(canceled.IsCanceled());
    try {
        canceled.GetResult();
        FAIL() << "a canceled task rethrows";
    } catch (const OperationCanceledException& e) {
        EXPECT_EQ(e.Token(), cts.Token());
    }
    // An OperationCanceledException given as a failure cancels the task.
    EXPECT_TRUE(Task<>::FromException(OperationCanceledException()).IsCanceled());
}

Task<std::string> LoadName(Task<> gate) {
    co_await gate;
    co_return std::string("a name long enough to live on the heap");
}

// Moving a parameter into co_await gives up only this coroutine's handle. The result may be moved
// out only if it cannot be copied; here other handles still need the string, so each await must
// get a copy.
Task<std::string> Concat(Task<std::string> first, Task<std::string> second) {
    std::string a = co_await std::move(first);
    std::string b = co_await std::move(second);
    co_return a + "|" + b;
}

TEST_F(TaskFlowTest, AwaitingATemporaryCopyOfASharedTaskLeavesTheResultForOthers) {
    // A cached load handed out by value: every caller awaits a temporary copy.
    TaskCompletionSource<> gate;
    Task<std::string> cached = LoadName(gate.Task());
    // Both arguments are handles to one task. Concat is suspended on the first when the gate
    // opens, and finds the second already complete.
    Task<std::string> both = Concat(cached, cached);
    gate.SetResult();
    const std::string name = "a name long enough to live on the heap";
    EXPECT_EQ(both.GetResult(), name + "|" + name);
    EXPECT_EQ(cached.GetResult(), name);
}

Task<std::unique_ptr<int>> MakeBox(Task<> gate) {
    co_await gate;
    co_return std::make_unique<int>(9);
}

// A unique_ptr cannot be copied, so this await takes the value out of the shared task and leaves
// nothing for a later consumer.
Task<int> Unbox(Task<std::unique_ptr<int>> box) {
    std::unique_ptr<int> value = co_await std::move(box);
    co_return *value;
}

TEST_F(TaskFlowTest, MoveOnlyResultIsHandedToTheFirstConsumer) {
    TaskCompletionSource<> gate;
    Task<std::unique_ptr<int>> box = MakeBox(gate.Task());
    // Both calls suspend on the same box, and waiters resume in the order they began to wait.
    // Swapping these two lines would hand the 9 to the other task.
    Task<int> first = Unbox(box);
    Task<int> second = Unbox(box);
    gate.SetResult();
    EXPECT_EQ(first.GetResult(), 9);
    EXPECT_TRUE(second.IsFaulted()) << "the value was already moved out";
    EXPECT_THROW(second.GetResult(), InvalidOperationException);
}

// Sets a flag when destroyed, to see when a coroutine frame goes away.
struct DestroyFlag {
    std::atomic<bool>* flag;
    ~DestroyFlag() { *flag = true; }
};

Task<> HoldFlag(Task<> gate, std::atomic<bool>* destroyed, std::atomic<bool>* finished) {
    // This local lives in the coroutine frame across the await, so its flag is set when the body
    // ends or when a suspended frame is destroyed. The finished flag tells the two apart.
    DestroyFlag local{destroyed};
    co_await gate;
    *finished = true;
}

TEST_F(TaskFlowTest, DroppingTheHandleNeverStopsTheCoroutineAndTheFrameFreesItselfAtTheEnd) {
    TaskCompletionSource<> gate;
    std::atomic<bool> destroyed{false};
    std::atomic<bool> finished{false};
    HoldFlag(gate.Task(), &destroyed, &finished).Forget();
    // The test no longer holds a handle, yet the flag is still clear: the suspended frame was not
    // destroyed by Forget.
    EXPECT_FALSE(destroyed);
    gate.SetResult();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(destroyed);
}

Task<std::thread::id> ThreadAfter(Task<int> task) {
    co_await task;
    co_return std::this_thread::get_id();
}

Task<std::thread::id> ThreadAfterOnMain(Task<int> task) {
    co_await task.OnMainThread();
    co_return std::this_thread::get_id();
}

TEST_F(TaskFlowTest, ContinuationRunsOnTheCompletingThreadUnlessAskedForTheMainThread) {
    TaskCompletionSource<int> source;
    // Both coroutines start waiting on this thread before the worker exists, so where they resume
    // depends on how they awaited and not on where they began.
    Task<std::thread::id> inlineResume = ThreadAfter(source.Task());
    Task<std::thread::id> onMain = ThreadAfterOnMain(source.Task());
    std::thread::id worker;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        source.SetResult(1);
    });
    // After the join, the worker's id can be read without a race, and the inline continuation has
    // ended because it ran inside SetResult.
    thread.join();
    ASSERT_TRUE(inlineResume.IsCompleted());
    EXPECT_EQ(inlineResume.GetResult(), worker);
    EXPECT_FALSE(onMain.IsCompleted()) << "waits for the main thread's next Update run";
    frames_.Step();
    ASSERT_TRUE(onMain.IsCompleted());
    EXPECT_EQ(onMain.GetResult(), std::this_thread::get_id());

    // Already completed and awaited on the main thread: no wait at all.
    EXPECT_TRUE(ThreadAfterOnMain(Task<int>::FromResult(0)).IsCompleted());
}

TEST_F(TaskFlowTest, CompletionSourceAcceptsOnlyTheFirstCompletion) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    // The Try forms report a lost completion by returning false, while the Set forms throw. Either
    // way the first result stays, as the next line checks.
    EXPECT_THROW(source.SetResult(3), InvalidOperationException);
    EXPECT_EQ(source.Task().GetResult(), 1);

    TaskCompletionSource<> failed;
    failed.SetException(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_TRUE(failed.Task().IsFaulted());
    EXPECT_EQ(MessageOf(failed.Task().Exception()), "boom");
    EXPECT_THROW(failed.SetCanceled(), InvalidOperationException);
    // A null exception is a bad argument and not a lost race, so even the Try form throws,
    // although this source is already completed.
    EXPECT_THROW(failed.TrySetException(nullptr), std::invalid_argument);
}

// Every outcome is swallowed so that the counter goes up whichever thread wins. Awaiting also
// observes a failure, so it is not reported as unobserved.
Task<> CountCompletion(Task<int> task, std::atomic<int>* resumed) {
    try {
        co_await task;
    } catch (...) {
    }
    ++*resumed;
}

TEST_F(TaskFlowTest, CompletionSourceRacesFromThreadsHaveOneWinner) {
    constexpr int Threads = 8;
    for (int round = 0; round < 100; ++round) {
        TaskCompletionSource<int> source;
        std::atomic<int> resumed{0};
        // The waiter is registered before the threads start, so it resumes inside the winning call
        // and has been counted by the time all threads are joined.
        CountCompletion(source.Task(), &resumed).Forget();
        std::atomic<bool> go{false};
        std::atomic<int> winners{0};
        std::atomic<int> winner{-1};
        std::vector<std::thread> threads;
        for (int i = 0; i < Threads; ++i) {
            threads.emplace_back([&, i] {
                // The threads spin until all have been created, so that they compete for the
                // completion instead of finishing one by one as they are started.
                while (!go)
                    std::this_thread::yield();
                // With eight threads, 0, 3 and 6 try a result, 1, 4 and 7 a cancellation, and 2
                // and 5 a failure.
                const bool won =
                    i % 3 == 0   ? source.TrySetResult(i)
                    : i % 3 == 1 ? source.TrySetCanceled()
                                 : source.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
                if (won) {
                    ++winners;
                    winner = i;
                }
            });
        }
        go = true;
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(winners, 1);
        ASSERT_EQ(resumed, 1);
        const Task<int> task = source.Task();
        // The same remainder recovers what the winner attempted: if thread 5 won, 5 % 3 = 2 and
        // the task must be faulted. The assertion on winners above rules out the initial -1.
        switch (winner % 3) {
        case 0:
            EXPECT_EQ(task.GetResult(), winner);
            break;
        case 1:
            EXPECT_TRUE(task.IsCanceled());
            break;
        default:
            EXPECT_TRUE(task.IsFaulted());
            (void)task.Exception();
        }
    }
}

Task<> FailAfter(Task<> gate, const char* message) {
    co_await gate;
    throw std::runtime_error(message);
}

TEST_F(TaskFlowTest, ForgottenFailureReachesTheHandlerButCancellationDoesNot) {
    TaskCompletionSource<> gate;
    FailAfter(gate.Task(), "forgotten").Forget();
    Finish(2).Forget();
    EXPECT_TRUE(Unobserved().empty());
    gate.SetResult();
    // Taking the list also empties it, which teardown relies on when it expects no unobserved
    // failures.
    auto reported = TakeUnobserved();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(MessageOf(reported[0]), "forgotten");
}

TEST_F(TaskFlowTest, FailureNobodyObservedIsReportedWhenItsLastHandleGoes) {
    {
        // Finish(1) has already failed here, but the report waits until this handle, the last one,
        // is destroyed at the closing brace.
        Task<int> dropped = Finish(1);
        EXPECT_TRUE(Unobserved().empty()) << "still held, may be awaited later";
    }
    auto reported = TakeUnobserved();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(MessageOf(reported[0]), "disk full");

    // Awaited or read: observed, nothing to report.
    { (void)Describe(Finish(1)).GetResult(); }
    { (void)Finish(1).Exception(); }
    EXPECT_TRUE(Unobserved().empty());
}

TEST_F(TaskFlowTest, WithCancellationStopsWaitingButNotTheWork) {
    TaskCompletionSource<int> work;
    CancellationTokenSource cts;
    // The guard is a task of its own beside the work, so canceling it ends the wait of Describe
    // and leaves the work pending.
    Task<int> guarded = work.Task().WithCancellation(cts.Token());
    Task<std::string> described = Describe(guarded);
    cts.Cancel();
    EXPECT_EQ(described.GetResult(), "canceled");
    EXPECT_TRUE(guarded.IsCanceled());
    EXPECT_FALSE(work.Task().IsCompleted());

    // The work's own outcome passes through when it comes first.
    TaskCompletionSource<int> quick;
    CancellationTokenSource other;
    Task<int> passed = quick.Task().WithCancellation(other.Token());
    quick.SetResult(7);
    EXPECT_EQ(passed.GetResult(), 7);
    // The guard already holds 7, so a cancellation arriving afterwards must not change its status.
    other.Cancel();
    EXPECT_TRUE(passed.IsCompletedSuccessfully());
    // This must not throw: canceling the guard did not complete the source, so it still accepts
    // its first result.
    work.SetResult(0);
}

} // namespace
} // namespace Engine
