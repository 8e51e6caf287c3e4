// Cost of one frame of the loop with many behaviours and pending task continuations.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Tasks.h"

#include <benchmark/benchmark.h>

namespace {

// A behaviour with a little per-frame work, like a typical game script.
class Spinner final : public Engine::Behaviour {
public:
    float angle = 0;

protected:
    void Update() override { angle += 0.5f; }
};

Engine::Task<> WaitOneFrame(int* resumed) {
    co_await Engine::NextFrame();
    ++*resumed;
}

void BM_FrameLoop(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int continuations = static_cast<int>(state.range(1));
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::TaskScheduler::Install();
    for (int i = 0; i < behaviours; ++i)
        Engine::GameObject::Create("S")->AddComponent<Spinner>();
    Engine::Application::Step(); // starts
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < continuations; ++i)
            WaitOneFrame(&resumed).Forget();
        state.ResumeTiming();
        Engine::Application::Step();
    }
    if (resumed != continuations * static_cast<int>(state.iterations()))
        state.SkipWithError("continuations did not all resume");
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(behaviours), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Application::Shutdown();
}
BENCHMARK(BM_FrameLoop)->Args({10000, 1000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

} // namespace
