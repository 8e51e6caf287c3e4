// Tests of cancellation sources and tokens: callbacks, linked sources, CancelAfter on the frame clock,
// threads.
#include "engine/core/MainThread.h"
#include "engine/tasks/CancellationToken.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using Testing::FrameStamp;
// Each file has its own suite name over the shared fixture.
using CancellationTest = Testing::TaskTest;

TEST_F(CancellationTest, CallbacksRunOnceInRegistrationOrderUnlessUnregistered) {
    CancellationTokenSource cts;
    std::vector<int> ran;
    // The registrations are kept in variables because destroying one removes its callback.
    auto first = cts.Token().Register([&] { ran.push_back(1); });
    auto disposed = cts.Token().Register([&] { ran.push_back(2); });
    auto third = cts.Token().Register([&] { ran.push_back(3); });
    {
        // The end of the block destroys this registration, so callback 4 is gone before Cancel.
        auto scoped = cts.Token().Register([&] { ran.push_back(4); });
    }
    disposed.Dispose();
    // Disposing a registration twice is allowed and changes nothing.
    disposed.Dispose();

    cts.Cancel();
    // The second Cancel must not run the callbacks again; ran would otherwise hold 1, 3, 1, 3.
    cts.Cancel();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(cts.Token().IsCancellationRequested());

    // Registering on a cancelled token runs the callback at once.
    auto late = cts.Token().Register([&] { ran.push_back(5); });
    EXPECT_EQ(ran.back(), 5);
}

TEST_F(CancellationTest, NoneNeverCancelsAndThrowIfCancellationRequestedCarriesTheToken) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    bool ran = false;
    // Registering on a token that cannot be cancelled is accepted; the callback is simply not run.
    auto registration = none.Register([&] { ran = true; });
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    EXPECT_FALSE(ran);

    CancellationTokenSource cts;
    EXPECT_NO_THROW(cts.Token().ThrowIfCancellationRequested());
    cts.Cancel();
    try {
        cts.Token().ThrowIfCancellationRequested();
        // FAIL returns from the test, so it is reached only if the call above did not throw.
        FAIL();
    } catch (const OperationCanceledException& e) {
        EXPECT_STREQ(e.what(), "The operation was canceled.");
        // Tokens compare by their source: two separate calls of Token() on one source give equal
        // tokens.
        EXPECT_EQ(e.Token(), cts.Token());
    }
}

TEST_F(CancellationTest, FailingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource cts;
    int ran = 0;
    auto a = cts.Token().Register([] { throw std::runtime_error("first"); });
    auto b = cts.Token().Register([&] { ++ran; });
    auto c = cts.Token().Register([] { throw std::runtime_error("second"); });
    try {
        // Cancel goes through all the callbacks before it rethrows. The failure of a comes out, b
        // still runs in between, and that of c does not replace the first.
        cts.Cancel();
        FAIL() << "the first failure is rethrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(ran, 1);
    // The source counts as cancelled even though Cancel itself ended with an exception.
    EXPECT_TRUE(cts.IsCancellationRequested());
}

TEST_F(CancellationTest, LinkedSourceFollowsEveryParentButNotTheOtherWay) {
    enum class Act { CancelA, CancelB, CancelChild, DisposeChildThenCancelA };
    struct Case {
        const char* name;
        Act act;
        // The expected state of the two parents and of the child after the act. Cancellation flows
        // from parent to child only, so "child alone" leaves both parents untouched.
        bool aCanceled, bCanceled, childCanceled;
    };
    const Case cases[] = {
        {"first parent", Act::CancelA, true, false, true},
        {"second parent", Act::CancelB, false, true, true},
        {"child alone", Act::CancelChild, false, false, true},
        {"disposed child is unlinked", Act::DisposeChildThenCancelA, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource a, b;
        // The child hangs on both parents. The None token among them can never fire and must not
        // disturb the link.
        CancellationTokenSource child =
            CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token(), CancellationToken::None());
        switch (c.act) {
        case Act::CancelA:
            a.Cancel();
            break;
        case Act::CancelB:
            b.Cancel();
            break;
        case Act::CancelChild:
            child.Cancel();
            break;
        case Act::DisposeChildThenCancelA:
            // Dispose cuts the link to the parents and may be repeated; the later cancel of a then
            // no longer reaches the child.
            child.Dispose();
            child.Dispose();
            a.Cancel();
            break;
        }
        EXPECT_EQ(a.IsCancellationRequested(), c.aCanceled);
        EXPECT_EQ(b.IsCancellationRequested(), c.bCanceled);
        EXPECT_EQ(child.IsCancellationRequested(), c.childCanceled);
    }

    // A parent that was cancelled before the link was made gives a child that is cancelled from
    // the start. The default token in the list is accepted and has no effect.
    CancellationTokenSource done;
    done.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource({CancellationToken{}, done.Token()})
                    .IsCancellationRequested());
}

TEST_F(CancellationTest, LinkedTokenKeepsWorkingAfterItsSourceHandleIsGone) {
    CancellationTokenSource parent;
    // The linked source is a temporary and is gone at the end of this statement. Losing the
    // handle, unlike calling Dispose, keeps the link to the parent as long as the token is held.
    CancellationToken token = CancellationTokenSource::CreateLinkedTokenSource(parent.Token()).Token();
    parent.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(CancellationTest, CancelAfterFiresAtTheStartOfTheFirstFrameAtOrAfterTheDueTime) {
    // 100 ms at 16.666667 ms a frame: due during the sixth frame from now.
    CancellationTokenSource cts;
    // Filled by the callback, so it holds the frame and phase in which the cancellation really
    // happened, not when the test noticed it.
    std::optional<FrameStamp> canceledAt;
    auto registration = cts.Token().Register([&] { canceledAt = Testing::Now(); });
    const std::int64_t start = Time::FrameCount();
    cts.CancelAfter(100);
    // Five frames make 83.3 ms, short of 100; the sixth brings just over 100 ms.
    frames_.Step(5);
    EXPECT_FALSE(cts.IsCancellationRequested());
    frames_.Step();
    ASSERT_TRUE(canceledAt.has_value());
    // The callback has to run in Initialization, the first phase, so that the rest of that frame
    // already sees the token cancelled.
    EXPECT_EQ(*canceledAt, (FrameStamp{start + 6, FramePhase::Initialization}));

    // A later call replaces the due time; Dispose stops it; 0 cancels at once.
    CancellationTokenSource moved;
    // Were the 20 ms still in force, the source would be cancelled in the second frame (33.3 ms).
    // With 200 ms, eleven frames give 183.3 ms and the twelfth just passes 200.
    moved.CancelAfter(20);
    moved.CancelAfter(200);
    frames_.Step(11);
    EXPECT_FALSE(moved.IsCancellationRequested());
    frames_.Step(1);
    EXPECT_TRUE(moved.IsCancellationRequested());

    CancellationTokenSource disposed;
    disposed.CancelAfter(20);
    disposed.Dispose();
    // Three frames are 50 ms, well past the 20 ms that Dispose called off.
    frames_.Step(3);
    EXPECT_FALSE(disposed.IsCancellationRequested());

    CancellationTokenSource now;
    now.CancelAfter(0);
    EXPECT_TRUE(now.IsCancellationRequested());
    // The argument is checked even on a source that is already cancelled.
    EXPECT_THROW(now.CancelAfter(-1), std::invalid_argument);
}

TEST_F(CancellationTest, CancelAfterFromAnotherThreadWithOnlyTheTokenKept) {
    CancellationToken token;
    // The source dies with this thread's function, so the pending timer has to work with nothing
    // but the token left. The join makes token readable here without a lock.
    std::thread([&] {
        CancellationTokenSource cts;
        cts.CancelAfter(50);
        token = cts.Token();
    }).join();
    std::optional<bool> onMainThread;
    auto registration = token.Register([&] { onMainThread = IsMainThread(); });
    // 50 ms are reached on the third frame. The callback runs on the main thread, although
    // CancelAfter was called on another.
    EXPECT_EQ(frames_.StepUntil([&] { return token.IsCancellationRequested(); }), 3);
    EXPECT_EQ(onMainThread, true);
}

TEST_F(CancellationTest, DisposingARegistrationWaitsForItsCallbackRunningElsewhere) {
    CancellationTokenSource cts;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    // An optional lets the registration be created after the variable, and be disposed by name
    // while the other thread is inside the callback.
    std::optional<CancellationTokenRegistration> registration;
    registration.emplace(cts.Token().Register([&] {
        started = true;
        // The pause holds the callback open long enough for Dispose to meet it running; a Dispose
        // that did not wait would return with finished still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    }));
    std::thread canceller([&] { cts.Cancel(); });
    // Dispose must not come before the callback has started, since it would then just remove it
    // and finished would stay false.
    while (!started)
        std::this_thread::yield();
    registration->Dispose();
    EXPECT_TRUE(finished) << "Dispose returned while the callback was still running";
    canceller.join();

    // A callback that disposes its own registration does not wait for itself.
    CancellationTokenSource self;
    std::optional<CancellationTokenRegistration> own;
    // The callback reaches its registration through own, which is filled before Cancel runs.
    // Waiting for the running callback here would be a thread waiting for itself, and the test
    // would hang.
    own.emplace(self.Token().Register([&] { own->Dispose(); }));
    self.Cancel();
}

TEST_F(CancellationTest, RegisteringAndCancellingFromManyThreadsRunsEachCallbackAtMostOnce) {
    constexpr int Threads = 6;
    constexpr int PerThread = 300;
    CancellationTokenSource cts;
    // Atomics cannot be moved, so the vector gets its full size at once; the counters start at
    // zero.
    std::vector<std::atomic<int>> runs(Threads * PerThread);
    std::atomic<bool> cancelReturned{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<CancellationTokenRegistration> keep;
            for (int i = 0; i < PerThread; ++i) {
                // Gives each registration its own counter: thread 2, round 5 has slot 605.
                // PerThread is even, so a slot is even exactly when i is, which the final check
                // relies on.
                const int slot = t * PerThread + i;
                auto registration = cts.Token().Register([&runs, slot] { ++runs[slot]; });
                // Even rounds keep their registration. Odd ones destroy it at the end of the
                // round, racing with Cancel, so their callback may or may not run.
                if (i % 2 == 0)
                    keep.push_back(std::move(registration));
            }
            // Kept until Cancel has run every callback still registered.
            while (!cancelReturned)
                std::this_thread::yield();
        });
    }
    // A short pause so that Cancel is likely to fall in the middle of the registering. Callbacks
    // registered after it run at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cts.Cancel();
    // Set only after Cancel has returned. Until then the threads hold their kept registrations,
    // whose destruction would remove callbacks that have not run yet.
    cancelReturned = true;
    for (auto& thread : threads)
        thread.join();
    for (int slot = 0; slot < Threads * PerThread; ++slot) {
        ASSERT_LE(runs[slot], 1);
        // Kept slots must have run exactly once; for odd slots only the upper limit above can be
        // claimed.
        if (slot % 2 == 0) {
            ASSERT_EQ(runs[slot], 1) << "kept registration " << slot << " never ran";
        }
    }
}

} // namespace
} // namespace Engine
