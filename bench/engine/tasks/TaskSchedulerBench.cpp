// Benchmark of the task scheduler: one frame that resumes a thousand pending NextFrame continuations.
#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/TaskScheduler.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Engine;

constexpr std::int64_t FrameNanoseconds = 16'666'667;

// Resumes once per frame until told to stop.
Task<> EveryFrame(const bool* running, std::int64_t* resumes) {
    while (*running) {
        co_await NextFrame();
        ++*resumes;
    }
}

// One headless frame: time forward, then every phase in order.
void PlayFrame() {
    Clock::AdvanceVirtual(FrameNanoseconds);
    Time::BeginFrame(static_cast<double>(FrameNanoseconds) * 1e-9);
    for (int phase = 0; phase < FramePhaseCount; ++phase)
        PlayerLoop::Run(static_cast<FramePhase>(phase));
}

// Each iteration is one frame in which every waiting coroutine resumes and
// waits again; the counter gives the cost per continuation.
void BM_FrameOfPendingNextFrameContinuations(benchmark::State& state) {
    Clock::UseVirtualClock(true);
    TaskScheduler::Install();
    const auto count = static_cast<int>(state.range(0));
    bool running = true;
    std::int64_t resumes = 0;
    std::vector<Task<>> waiting;
    waiting.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        waiting.push_back(EveryFrame(&running, &resumes));
    PlayFrame(); // queues reach their steady capacity

    const std::int64_t allocationsBefore = TestSupport::Allocations();
    for (auto _ : state)
        PlayFrame();
    const std::int64_t allocations = TestSupport::Allocations() - allocationsBefore;

    running = false;
    PlayFrame();
    if (resumes < static_cast<std::int64_t>(state.iterations() + 1) * count)
        state.SkipWithError("not every continuation resumed each frame");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    state.counters["per_continuation"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOfPendingNextFrameContinuations)->Arg(1000);

} // namespace
