// Tests of the frame waits, thread switches and posted actions against frames played by FrameStepper.
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/FrameAwaitables.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using Testing::FrameStamp;
using Testing::FrameStepper;
// Each file has its own suite name over the shared fixture.
using FrameWaitTest = Testing::TaskTest;

// Runs at once up to the first suspension, so a wait that needs no waiting gives a completed task
// straight from the call. The awaitable is taken by value and so lives in the coroutine's frame
// while suspended. Its exceptions, cancellation included, end up in the task.
template <typename Awaitable> Task<FrameStamp> StampAfter(Awaitable awaitable) {
    co_await awaitable;
    co_return Testing::Now();
}

// A task started from inside one phase of the next frame, and that frame.
struct Started {
    // Both fields are set by the posted action in StartDuring, not when the struct is made.
    Task<FrameStamp> task;
    std::int64_t frame = 0;
};

// Plays one frame in whose given phase make() starts the task.
std::shared_ptr<Started> StartDuring(FrameStepper& frames, FramePhase phase,
                                     std::function<Task<FrameStamp>()> make) {
    // Shared between the caller and the posted action, so it stays alive whichever of the two lets
    // go last.
    auto started = std::make_shared<Started>();
    TaskScheduler::Post(phase, [started, make] {
        started->frame = Time::FrameCount();
        started->task = make();
    });
    // Plays the frame to its end, so the phases after the given one have run too. A wait that ends
    // in the same frame is therefore complete when StartDuring returns.
    frames.Step();
    return started;
}

// Steps frames with a short real pause until done(), for work on other threads.
bool PumpUntil(FrameStepper& frames, const std::function<bool()>& done) {
    // Real time, because the work waited for runs on other threads. The limit turns a hang into a
    // false that the caller asserts on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Frames must keep playing while the workers run: continuations bound for the main thread
        // are carried out only inside a frame.
        frames.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(FrameWaitTest, NextFrameResumesInTheChosenPhaseOfTheNextFrameEvenWhenItIsStillAhead) {
    for (int p = 0; p < FramePhaseCount; ++p) {
        const auto phase = static_cast<FramePhase>(p);
        SCOPED_TRACE(ToString(phase));
        // The start is in Update, so for the phases after it the same frame would still offer a
        // run. NextFrame has to let that one pass, which is why the task must still be open when
        // StartDuring returns.
        auto started =
            StartDuring(frames_, FramePhase::Update, [phase] { return StampAfter(NextFrame(phase)); });
        EXPECT_FALSE(started->task.IsCompleted());
        frames_.Step();
        ASSERT_TRUE(started->task.IsCompleted());
        EXPECT_EQ(started->task.GetResult(), (FrameStamp{started->frame + 1, phase}));
    }
}

TEST_F(FrameWaitTest, YieldAndDelayFrameResumeAtTheNextRunOfThePhase) {
    struct Case {
        const char* name;
        std::function<Task<FrameStamp>()> make;
        FrameStamp expectedFromStart; // frame relative to the start frame
    };
    // All cases start in Update. A phase still to come is met in the same frame (0); the running
    // phase and earlier ones are met in the next (1).
    const Case cases[] = {
        {"Yield to a later phase",
         [] { return StampAfter(Yield(FramePhase::LateUpdate)); },
         {0, FramePhase::LateUpdate}},
        {"Yield to Render", [] { return StampAfter(Yield(FramePhase::Render)); }, {0, FramePhase::Render}},
        {"Yield to the running phase", [] { return StampAfter(Yield()); }, {1, FramePhase::Update}},
        {"Yield to an earlier phase",
         [] { return StampAfter(Yield(FramePhase::Initialization)); },
         {1, FramePhase::Initialization}},
        {"DelayFrame 3", [] { return StampAfter(DelayFrame(3)); }, {3, FramePhase::Update}},
        {"DelayFrame 0 is Yield",
         [] { return StampAfter(DelayFrame(0, FramePhase::EndOfFrame)); },
         {0, FramePhase::EndOfFrame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto started = StartDuring(frames_, FramePhase::Update, c.make);
        // Cases expected in frame 0 are already complete here. The limit of 10 frames stops a wait
        // that does not end from stepping on forever.
        frames_.StepUntil([&] { return started->task.IsCompleted(); }, 10);
        ASSERT_TRUE(started->task.IsCompleted());
        const FrameStamp stamp = started->task.GetResult();
        EXPECT_EQ(stamp, (FrameStamp{started->frame + c.expectedFromStart.frame, c.expectedFromStart.phase}));
    }

    // Between frames, Yield waits for the phase's run in the coming frame.
    const std::int64_t before = Time::FrameCount();
    // No phase is running here, so even Initialization, the first one, is still ahead: it comes in
    // frame before + 1.
    Task<FrameStamp> between = StampAfter(Yield(FramePhase::Initialization));
    frames_.Step();
    EXPECT_EQ(between.GetResult(), (FrameStamp{before + 1, FramePhase::Initialization}));

    // The argument is checked when the wait is built, so nothing has to be awaited for the
    // exception to appear.
    EXPECT_THROW((void)DelayFrame(-1), std::invalid_argument);
}

TEST_F(FrameWaitTest, UnscaledAndRealtimeDelaysEndOnTheExactFrameWhileTimeIsStopped) {
    // 100 ms at 16.666667 ms a frame is reached on the sixth frame after the
    // start; the start frame itself does not count.
    Time::SetTimeScale(0);
    std::shared_ptr<Started> scaled, unscaled, realtime;
    // Starts all three delays in one Update, so they share a start frame. The task returned at the
    // end only satisfies StartDuring; of its result, only the frame number is used.
    auto started = StartDuring(frames_, FramePhase::Update, [&] {
        scaled = std::make_shared<Started>(Started{StampAfter(Delay(100)), Time::FrameCount()});
        unscaled =
            std::make_shared<Started>(Started{StampAfter(Delay(100, DelayType::UnscaledDeltaTime)), 0});
        realtime = std::make_shared<Started>(Started{StampAfter(Delay(100, DelayType::Realtime)), 0});
        return Task<FrameStamp>::FromResult({});
    });
    const std::int64_t start = started->frame;
    // After five frames 83.3 ms have passed, so neither of the unscaled delays may be over.
    frames_.Step(5);
    EXPECT_FALSE(unscaled->task.IsCompleted());
    EXPECT_FALSE(realtime->task.IsCompleted());
    frames_.Step();
    ASSERT_TRUE(unscaled->task.IsCompleted());
    ASSERT_TRUE(realtime->task.IsCompleted());
    EXPECT_EQ(unscaled->task.GetResult(), (FrameStamp{start + 6, FramePhase::Update}));
    EXPECT_EQ(realtime->task.GetResult(), (FrameStamp{start + 6, FramePhase::Update}));

    // Sixty more frames are a full second of unscaled time, ten times the delay.
    frames_.Step(60);
    EXPECT_FALSE(scaled->task.IsCompleted()) << "scaled time stands still at time scale 0";
    Time::SetTimeScale(1);
    const std::int64_t resumed = Time::FrameCount();
    // Nothing was gained while time stood still, so the scaled delay needs its full six frames
    // counted from here.
    frames_.Step(6);
    ASSERT_TRUE(scaled->task.IsCompleted());
    EXPECT_EQ(scaled->task.GetResult(), (FrameStamp{resumed + 6, FramePhase::Update}));

    // Even no delay at all waits for a later frame.
    auto zero = StartDuring(frames_, FramePhase::Update, [] { return StampAfter(Delay(0)); });
    // StartDuring has played the start frame, so this step is the first frame in which a zero
    // delay may end.
    frames_.Step();
    EXPECT_EQ(zero->task.GetResult(), (FrameStamp{zero->frame + 1, FramePhase::Update}));
    EXPECT_THROW((void)Delay(-5), std::invalid_argument);
}

TEST_F(FrameWaitTest, ScaledDelayFollowsTheTimeScale) {
    // At double speed 100 ms of game time pass in three frames.
    Time::SetTimeScale(2);
    auto started = StartDuring(frames_, FramePhase::Update, [] { return StampAfter(Delay(100)); });
    // Each frame adds 33.3 ms of game time, so the third passes 100. The frame check below also
    // rules out an earlier end.
    frames_.Step(3);
    ASSERT_TRUE(started->task.IsCompleted());
    EXPECT_EQ(started->task.GetResult().frame, started->frame + 3);
}

TEST_F(FrameWaitTest, WaitUntilAndWaitWhileResumeWhenTheConditionTurns) {
    bool ready = false;
    // Both conditions read ready by reference and are asked again as frames go by, so changing the
    // variable is enough to end the waits.
    Task<FrameStamp> until = StampAfter(WaitUntil([&] { return ready; }));
    Task<FrameStamp> whileNot = StampAfter(WaitWhile([&] { return !ready; }, FramePhase::LateUpdate));
    frames_.Step(3);
    EXPECT_FALSE(until.IsCompleted());
    // Input runs before Update, so both waits must notice the change in the same frame, each in
    // its own phase.
    TaskScheduler::Post(FramePhase::Input, [&] { ready = true; });
    const std::int64_t frame = Time::FrameCount() + 1;
    frames_.Step();
    EXPECT_EQ(until.GetResult(), (FrameStamp{frame, FramePhase::Update}));
    EXPECT_EQ(whileNot.GetResult(), (FrameStamp{frame, FramePhase::LateUpdate}));

    // Already true on the main thread: no wait.
    EXPECT_TRUE(StampAfter(WaitUntil([] { return true; })).IsCompleted());

    // A failing condition ends the wait with its exception.
    int calls = 0;
    // The condition is asked once at the call and then once a frame, so the third call, which
    // throws, falls in the second frame.
    Task<FrameStamp> failing = StampAfter(WaitUntil([&]() -> bool {
        if (++calls == 3)
            throw std::runtime_error("condition broke");
        return false;
    }));
    frames_.Step(2);
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_EQ(Testing::MessageOf(failing.Exception()), "condition broke");
}

// The waits that a cancellation must be able to end, each built with a token.
struct CancelableWait {
    const char* name;
    // Builds the wait anew for each test with that test's token, and starts it on being called.
    std::function<Task<FrameStamp>(CancellationToken)> make;
};

// The waits here would not end by themselves before the tests cancel them: the counts and delays
// are long and the conditions do not change. Yield to Render is the tight one, as it would end in
// the start frame, so a cancellation has to come before Render.
std::vector<CancelableWait> CancelableWaits() {
    return {
        {"NextFrame", [](CancellationToken t) { return StampAfter(NextFrame(FramePhase::Update, t)); }},
        {"Yield", [](CancellationToken t) { return StampAfter(Yield(FramePhase::Render, t)); }},
        {"DelayFrame", [](CancellationToken t) { return StampAfter(DelayFrame(10, t)); }},
        {"Delay", [](CancellationToken t) { return StampAfter(Delay(1000, t)); }},
        {"Delay realtime",
         [](CancellationToken t) { return StampAfter(Delay(1000, DelayType::Realtime, t)); }},
        {"WaitUntil", [](CancellationToken t) { return StampAfter(WaitUntil([] { return false; }, t)); }},
        {"WaitWhile", [](CancellationToken t) { return StampAfter(WaitWhile([] { return true; }, t)); }},
    };
}

TEST_F(FrameWaitTest, WaitWithAnAlreadyCancelledTokenThrowsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    for (const auto& wait : CancelableWaits()) {
        SCOPED_TRACE(wait.name);
        // The exception is thrown inside StampAfter at its co_await, so it shows as a cancelled
        // task and not as a throw from make.
        Task<FrameStamp> task = wait.make(cts.Token());
        EXPECT_TRUE(task.IsCanceled()) << "no frame needed";
    }
    // On the main thread this switch would finish without waiting, so the token has to be checked
    // ahead of that shortcut.
    EXPECT_TRUE(StampAfter(SwitchToMainThread(cts.Token())).IsCanceled());
}

// Where a wait ended by cancellation resumed; faults when it ended otherwise.
Task<FrameStamp> WhereCanceled(Task<FrameStamp> wait) {
    // Tells the two endings apart. A wait that runs its normal course makes this task fault, so
    // the tests cannot take its stamp for that of a cancellation.
    bool canceled = false;
    try {
        co_await wait;
    } catch (const OperationCanceledException&) {
        canceled = true;
    }
    if (!canceled)
        throw std::logic_error("the wait ended without being cancelled");
    co_return Testing::Now();
}

TEST_F(FrameWaitTest, CancellingDuringAWaitResumesItWithinTheSameFrame) {
    for (const auto& wait : CancelableWaits()) {
        SCOPED_TRACE(wait.name);
        CancellationTokenSource cts;
        // Posted from within Update, the cancel runs in LateUpdate of the same frame. It holds a
        // copy of the source, and copies share one state, so the token given to the wait is the
        // one cancelled.
        auto started = StartDuring(frames_, FramePhase::Update, [&] {
            // Cancelled a phase later in the same frame.
            TaskScheduler::Post(FramePhase::LateUpdate, [cts]() mutable { cts.Cancel(); });
            return WhereCanceled(wait.make(cts.Token()));
        });
        // No further step is needed: StartDuring played the rest of the frame, in which the wait
        // must have ended.
        ASSERT_TRUE(started->task.IsCompleted());
        const FrameStamp stamp = started->task.GetResult();
        EXPECT_EQ(stamp.frame, started->frame);
        // Render is where the Yield case would have ended by itself, so only an earlier phase
        // proves that the cancellation did it.
        EXPECT_LT(stamp.phase, FramePhase::Render);
    }
}

TEST_F(FrameWaitTest, CancellingFromAnotherThreadResumesOnTheMainThreadAtTheNextPhase) {
    CancellationTokenSource cts;
    // A hundred frames are far more than the test plays, so only the cancellation can end this
    // wait.
    Task<FrameStamp> resumed = WhereCanceled(StampAfter(DelayFrame(100, cts.Token())));
    frames_.Step();
    // Joined at once, so Cancel has returned before the check below; a resumption on that thread
    // would already show.
    std::thread([cts]() mutable { cts.Cancel(); }).join();
    EXPECT_FALSE(resumed.IsCompleted()) << "never on the cancelling thread";
    const std::int64_t next = Time::FrameCount() + 1;
    frames_.Step();
    // The wait was for Update, but a cancelled one is resumed at the first phase that comes, which
    // is Initialization of the next frame.
    EXPECT_EQ(resumed.GetResult(), (FrameStamp{next, FramePhase::Initialization}));
}

// The kernel's id of the calling thread. Not std::this_thread::get_id(): glibc declares
// pthread_self const, so an optimiser may reuse a value read before a coroutine's suspension after
// it resumed on another thread.
pid_t CurrentThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Thread and phase seen at each step of a round trip through the pool.
struct Trip {
    // Kernel thread ids, left at 0 for a step that has not been reached.
    pid_t start = 0, pool = 0, afterFrameWait = 0, back = 0;
    bool poolIsWorker = false;
    bool frameWaitOnMain = false;
    bool backOnMain = false;
    FramePhase backPhase = FramePhase::Initialization;
};

Task<Trip> RoundTrip() {
    // Lives in the coroutine's frame and is written by different threads, but one after another,
    // since each part starts only when the one before has suspended.
    Trip trip;
    trip.start = CurrentThread();
    co_await SwitchToThreadPool();
    trip.pool = CurrentThread();
    trip.poolIsWorker = ThreadPool::IsWorkerThread();
    // A frame wait started on a worker resumes on the main thread.
    co_await NextFrame();
    trip.afterFrameWait = CurrentThread();
    trip.frameWaitOnMain = IsMainThread();
    // Leaves the main thread again; otherwise the switch back would have nothing to do and would
    // prove nothing.
    co_await SwitchToThreadPool();
    co_await SwitchToMainThread();
    trip.back = CurrentThread();
    trip.backOnMain = IsMainThread();
    trip.backPhase = PlayerLoop::CurrentPhase();
    co_return trip;
}

TEST_F(FrameWaitTest, ThreadPoolHopRunsElsewhereAndSwitchToMainThreadComesBack) {
    Task<Trip> task = RoundTrip();
    // The hops take real time on the workers, so a fixed number of frames would not do.
    ASSERT_TRUE(PumpUntil(frames_, [&] { return task.IsCompleted(); }));
    const Trip trip = task.GetResult();
    EXPECT_NE(trip.pool, trip.start);
    EXPECT_TRUE(trip.poolIsWorker);
    EXPECT_TRUE(trip.frameWaitOnMain);
    EXPECT_TRUE(trip.backOnMain);
    EXPECT_EQ(trip.back, trip.start);
    // SwitchToMainThread without a phase resumes in Update, even though the request came from a
    // worker at no particular point of the frame.
    EXPECT_EQ(trip.backPhase, FramePhase::Update);

    // Already on the main thread: no wait.
    EXPECT_TRUE(StampAfter(SwitchToMainThread()).IsCompleted());
    EXPECT_GE(ThreadPool::Instance().WorkerCount(), 2u);
}

// Gives the id of the thread that resumes after work, not of the one that did it. The id is read
// only once, after the co_await, so there is no earlier value to be reused.
Task<std::thread::id> ContinuationThread(Task<std::thread::id> work) {
    co_await work;
    co_return std::this_thread::get_id();
}

TEST_F(FrameWaitTest, RunOnThreadPoolCompletesOnTheMainThreadUnlessToldOtherwise) {
    auto workerId = [] { return std::this_thread::get_id(); };
    Task<std::thread::id> work = RunOnThreadPool(workerId);
    // The task is passed as a copy of the handle; work stays valid and its result can still be
    // read below.
    Task<std::thread::id> after = ContinuationThread(work);
    ASSERT_TRUE(PumpUntil(frames_, [&] { return after.IsCompleted(); }));
    // The function ran on a worker, while the code awaiting it continued on the main thread.
    EXPECT_NE(work.GetResult(), std::this_thread::get_id());
    EXPECT_EQ(after.GetResult(), std::this_thread::get_id());

    // The worker holds until the continuation is registered, so that it really
    // resumes on the worker instead of finding the task already complete.
    std::atomic<bool> continuationRegistered{false};
    auto heldWorkerId = [&] {
        while (!continuationRegistered)
            std::this_thread::yield();
        return std::this_thread::get_id();
    };
    Task<std::thread::id> onWorker = RunOnThreadPool(heldWorkerId, CompleteOn::WorkerThread);
    Task<std::thread::id> afterWorker = ContinuationThread(onWorker);
    // ContinuationThread runs up to its co_await inside the call, so by now the continuation is in
    // place and the worker may finish.
    continuationRegistered = true;
    ASSERT_TRUE(PumpUntil(frames_, [&] { return afterWorker.IsCompleted(); }));
    // Equal ids mean that the worker which completed the task ran the continuation itself, without
    // a hop through a frame.
    EXPECT_EQ(afterWorker.GetResult(), onWorker.GetResult());

    // An exception on the worker is carried over into the task instead of ending the thread.
    Task<int> failing = RunOnThreadPool([]() -> int { throw std::runtime_error("no file"); });
    ASSERT_TRUE(PumpUntil(frames_, [&] { return failing.IsCompleted(); }));
    EXPECT_EQ(Testing::MessageOf(failing.Exception()), "no file");

    // When the function itself returns a task, that one is awaited as well: the outcome is a
    // Task<int> and not a task within a task.
    Task<int> nested = RunOnThreadPool([]() -> Task<int> { co_return 11; });
    ASSERT_TRUE(PumpUntil(frames_, [&] { return nested.IsCompleted(); }));
    EXPECT_EQ(nested.GetResult(), 11);

    CancellationTokenSource cts;
    cts.Cancel();
    std::atomic<bool> ran{false};
    // The token is already cancelled, so the task is cancelled on return and the function must not
    // run.
    Task<> skipped = RunOnThreadPool([&] { ran = true; }, cts.Token());
    EXPECT_TRUE(skipped.IsCanceled());
    // ran is read after the shutdown and not straight after the call, where a function wrongly
    // queued might merely not have started yet.
    ThreadPool::Instance().Shutdown();
    EXPECT_FALSE(ran);
}

TEST_F(FrameWaitTest, PostedActionsRunAtTheNextRunOfTheirPhaseInOrderAndNeverLoopWithinIt) {
    std::vector<std::string> log;
    std::vector<std::int64_t> chainFrames;
    // Posts itself again after its first and second run, making three in all. It refers to itself
    // by reference, so the variable must live until the last run.
    std::function<void()> chain = [&] {
        chainFrames.push_back(Time::FrameCount());
        if (chainFrames.size() < 3)
            TaskScheduler::Post(FramePhase::Update, chain);
    };
    TaskScheduler::Post(FramePhase::Update, [&] { log.push_back("first"); });
    // Stands between two logging actions to show that a failure does not keep the later ones from
    // running.
    TaskScheduler::Post(FramePhase::Update, [] { throw std::runtime_error("a failing action"); });
    TaskScheduler::Post(FramePhase::Update, [&] { log.push_back("second"); });
    TaskScheduler::Post(FramePhase::Update, chain);
    TaskScheduler::Post(FramePhase::Initialization, [&] { log.push_back("init"); });
    // The failing action would write to stderr, so that output is off during the frames and then
    // put back as it was.
    const bool stderrWas = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    // One frame for each run of the chain. An action posted from inside its own phase waits for
    // the next frame, as a self-posting one could otherwise keep a phase from ending.
    frames_.Step(3);
    Log::SetStderrEnabled(stderrWas);
    // "init" was posted last but its phase comes first in the frame; within Update the posting
    // order holds.
    EXPECT_EQ(log, (std::vector<std::string>{"init", "first", "second"}));
    ASSERT_EQ(chainFrames.size(), 3u);
    EXPECT_EQ(chainFrames[1], chainFrames[0] + 1);
    EXPECT_EQ(chainFrames[2], chainFrames[0] + 2);
}

TEST_F(FrameWaitTest, ActionsPostedFromManyThreadsAllRunOnceInEachThreadsOrder) {
    constexpr int Threads = 4;
    constexpr int PerThread = 2500;
    // Sized before the threads start. The lists are filled only by the posted actions, which run
    // on the main thread, so no lock is needed.
    std::vector<std::vector<int>> seen(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < PerThread; ++i)
                TaskScheduler::Post(FramePhase::Update, [&seen, t, i] {
                    EXPECT_TRUE(IsMainThread());
                    seen[t].push_back(i);
                });
        });
    }
    // All 10000 actions must have been posted before the frame is played, since a single run of
    // Update is expected to carry out every one.
    for (auto& thread : threads)
        thread.join();
    frames_.Step();
    for (int t = 0; t < Threads; ++t) {
        // The right size together with the value i at each index shows that nothing was lost,
        // doubled or reordered. Order is checked per thread only, as the threads may interleave
        // freely.
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PerThread));
        for (int i = 0; i < PerThread; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

} // namespace
} // namespace Engine
