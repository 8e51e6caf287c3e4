// Tests that work tied to an object's lifetime stops without touching the object once it is destroyed.
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/ObjectCancellation.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "tests/engine/tasks/FrameStepper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Each file has its own suite name over the shared fixture.
using OwnerLifetimeTest = Testing::TaskTest;

// A view-like object with state on the heap, so that touching it after it is
// freed is caught by the address sanitizer.
class Owner : public Object {
public:
    std::vector<std::string> hits;
    bool ready = false;
    // Marks the object destroyed while its memory still exists.
    void Kill() { MarkDestroyed(); }
};

// Waits the way a view does, with its own token, then writes to itself.
using WaitOn = std::function<Task<>(Owner*, CancellationToken, Task<>)>;

Task<> UseOwnerAfter(Owner* self, WaitOn wait, Task<> work) {
    CancellationToken token = GetCancellationTokenOnDestroy(*self);
    co_await wait(self, token, work);
    self->hits.push_back("resumed with a live owner");
}

TEST_F(OwnerLifetimeTest, CoroutineOfADestroyedOwnerResumesCanceledWithoutTouchingIt) {
    struct Case {
        const char* name;
        WaitOn wait;
    };
    const Case cases[] = {
        {"NextFrame",
         [](Owner*, CancellationToken t, Task<>) -> Task<> { co_await NextFrame(FramePhase::Update, t); }},
        {"Delay", [](Owner*, CancellationToken t, Task<>) -> Task<> { co_await Delay(500, t); }},
        {"WaitUntil reading the owner",
         [](Owner* self, CancellationToken t, Task<>) -> Task<> {
             co_await WaitUntil([self] { return self->ready; }, t);
         }},
        {"awaited task",
         [](Owner*, CancellationToken t, Task<> work) -> Task<> { co_await work.WithCancellation(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCompletionSource<> work;
        auto* owner = new Owner();
        Task<> task = UseOwnerAfter(owner, c.wait, work.Task());
        EXPECT_FALSE(task.IsCompleted());
        delete owner; // runs the destroy listeners, then frees the memory
        frames_.Step(2);
        work.SetResult(); // the awaited work finishing later must not resume the dead owner's code
        ASSERT_TRUE(task.IsCanceled());
    }
}

// A component-like owner whose member coroutines take no token at all.
class Counter : public Object {
public:
    std::vector<int> seen;
    Task<> CountFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
            seen.push_back(i); // a use-after-free under the address sanitizer if the owner is gone
        }
    }
    Task<> AwaitThenWrite(Task<> work) {
        co_await work;
        seen.push_back(-1);
    }
};

TEST_F(OwnerLifetimeTest, MemberCoroutineStopsWithItsOwnerWithoutAToken) {
    auto* counter = new Counter();
    Task<> counting = counter->CountFrames(10);
    TaskCompletionSource<> work;
    Task<> waiting = counter->AwaitThenWrite(work.Task());
    frames_.Step(2);
    EXPECT_EQ(counter->seen, (std::vector<int>{0, 1}));
    delete counter; // the owner is freed while both coroutines are suspended
    frames_.Step(3);
    work.SetResult();
    EXPECT_TRUE(counting.IsCanceled());
    EXPECT_TRUE(waiting.IsCanceled());

    // A live owner's member coroutine runs to its end as before.
    Counter alive;
    Task<> done = alive.CountFrames(2);
    frames_.StepUntil([&] { return done.IsCompleted(); });
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(alive.seen, (std::vector<int>{0, 1}));
}

TEST_F(OwnerLifetimeTest, TokenOnDestroyIsSharedPerObjectAndCanceledForADeadOne) {
    Owner owner;
    CancellationToken token = GetCancellationTokenOnDestroy(owner);
    EXPECT_EQ(token, GetCancellationTokenOnDestroy(owner));
    EXPECT_FALSE(token.IsCancellationRequested());
    owner.Kill();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(GetCancellationTokenOnDestroy(owner).IsCancellationRequested());
    EXPECT_TRUE(NextFrame(GetCancellationTokenOnDestroy(owner)).await_ready()) << "throws without waiting";
}

} // namespace
} // namespace Engine
