// The main-thread dispatcher: posts from many threads, per-thread order, later-frame reposts and
// failing actions.
#include "src/General/MainThreadDispatcher.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using General::MainThreadDispatcher;

// Posts actions to the dispatcher's queue and runs frames by hand to see which actions each frame
// takes and in what order. Dispatch may be called from any thread and before Initialize, while the
// actions themselves run during Frames. They hold references to the test's locals, so a test runs
// enough frames to empty the queue before it returns.
class Dispatcher : public QuentaTest::EngineFixture {};

TEST_F(Dispatcher, PostsFromEightThreadsAllRunOnTheMainThreadInOrderPerThread) {
    constexpr int Threads = 8, PerThread = 2000;
    std::vector<std::vector<int>> ran(Threads);
    // The flag and the lists need no lock, because the actions that write them are all expected on
    // the main thread.
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                MainThreadDispatcher::Dispatch([&, t, i] {
                    allOnMain = allOnMain && Engine::IsMainThread();
                    ran[t].push_back(i);
                });
        });
    MainThreadDispatcher::Initialize(); // posts made before the object exists wait for it
    // Joined before the frame so that all 16,000 posts are queued; that one frame has to run every
    // one.
    for (auto& w : workers)
        w.join();
    Frames(1);
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < Threads; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<std::size_t>(PerThread)) << "thread " << t;
        for (int i = 0; i < PerThread; ++i)
            ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(Dispatcher, AnActionPostedByAnActionRunsInALaterFrame) {
    MainThreadDispatcher::Initialize();
    std::vector<std::string> order;
    MainThreadDispatcher::Dispatch([&] {
        order.push_back("first");
        // Posted while the queue is being run, so it waits for the next frame, even behind actions
        // that were queued before the frame began.
        MainThreadDispatcher::Dispatch([&] { order.push_back("reposted"); });
    });
    MainThreadDispatcher::Dispatch([&] { order.push_back("second"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "reposted"}));
    Frames(1);
    EXPECT_EQ(order.size(), 3u) << "an empty queue runs nothing";
}

TEST_F(Dispatcher, AFailingActionEndsTheRunAndTheRestRunsNextFrameOnce) {
    MainThreadDispatcher::Initialize();
    std::vector<int> order;
    MainThreadDispatcher::Dispatch([&] { order.push_back(1); });
    // The exception does not come out of Frames. It ends this frame's run after 1, and 3 stays
    // queued.
    MainThreadDispatcher::Dispatch([] { throw std::runtime_error("poster's fault"); });
    MainThreadDispatcher::Dispatch([&] { order.push_back(3); });
    Frames(1);
    // Joins the queue behind the leftover 3, hence 1, 3, 4.
    MainThreadDispatcher::Dispatch([&] { order.push_back(4); });
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
    // One more frame shows that neither the failed action nor the finished ones run again.
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

} // namespace
