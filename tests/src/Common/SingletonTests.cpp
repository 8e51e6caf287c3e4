// Tests of lazy, once-only construction of singletons.
#include "src/Common/Infrastructures/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Common::Infrastructures::Singleton;

// Counted outside the class so that a second construction shows up, and atomic because such
// constructions could overlap.
std::atomic<int> slowConstructions = 0;

// A service whose construction is slow enough for first uses to overlap.
class SlowService : public Singleton<SlowService> {
public:
    SlowService() {
        slowConstructions.fetch_add(1);
        // Keeps the first construction open while the other threads ask for the instance.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(SingletonTest, ConcurrentFirstUseConstructsOnce) {
    constexpr int Threads = 8;
    std::latch start(Threads);
    // Each thread writes its own element, so no lock is needed.
    std::vector<SlowService*> seen(Threads);
    {
        // Leaving this scope joins the threads, which makes the count and the pointers ready to
        // read.
        std::vector<std::jthread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = &Singleton<SlowService>::Instance();
            });
    }
    EXPECT_EQ(slowConstructions.load(), 1);
    for (SlowService* s : seen)
        EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(&SlowService::Instance(), seen[0]);
}

// The first construction sees 1 and throws, leaving 0; the second sees 0 and succeeds.
int failuresLeft = 1;
int flakyConstructions = 0;

// A service whose first construction fails.
class FlakyService : public Singleton<FlakyService> {
public:
    FlakyService() {
        ++flakyConstructions;
        if (failuresLeft-- > 0)
            throw std::runtime_error("not ready");
    }
};

TEST(SingletonTest, FailedConstructionIsRetriedOnNextUse) {
    EXPECT_THROW(FlakyService::Instance(), std::runtime_error);
    FlakyService& first = FlakyService::Instance();
    EXPECT_EQ(&FlakyService::Instance(), &first);
    // Three calls to Instance make two constructions: the failed one and its retry. The third call
    // reuses the object.
    EXPECT_EQ(flakyConstructions, 2);
}

} // namespace
