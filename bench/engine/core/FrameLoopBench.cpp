// Cost of one frame of the loop with many behaviours and pending task continuations, against a
// plain loop of virtual calls over as many heap objects (the floor of calling Update at all).
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Tasks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// Behaviours with no per-frame callback (a Start only): the loop should not visit them at all.
class StartsOnly final : public Engine::Behaviour {
public:
    int started = 0;

protected:
    void Start() override { ++started; }
};

void BM_FrameLoopBehavioursWithoutUpdate(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    for (int i = 0; i < behaviours; ++i)
        Engine::GameObject::Create("S")->AddComponent<StartsOnly>();
    Engine::Application::Step();
    for (auto _ : state)
        Engine::Application::Step();
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(behaviours), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Application::Shutdown();
}
BENCHMARK(BM_FrameLoopBehavioursWithoutUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: one virtual Update call per heap object, as the spinners do.
struct PlainScript {
    virtual ~PlainScript() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainScript {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_PlainVirtualUpdateLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainScript>> owned;
    std::vector<PlainScript*> scripts;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<PlainSpinner>());
        scripts.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainScript* s : scripts)
            s->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(scripts.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualUpdateLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
