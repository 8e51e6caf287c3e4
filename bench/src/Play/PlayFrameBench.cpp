// Benchmark of a whole play frame (keyboard input, judgement, field pass, play loop, HUD counters,
// feedback) with 2,000 notes on screen on 20 animated lines: CPU time per frame (p50, p99) and
// heap allocations per frame.
#include "bench/support/BenchCharts.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/PlaySession.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Corvik::Beatmaps::BeatmapModel;

// Ten keys pressed and released in turn every 20 ms from 3.5 s on.
std::vector<Judgements::ScriptedKey> Keys() {
    static constexpr Engine::KeyCode kKeys[] = {Engine::KeyCode::A, Engine::KeyCode::S, Engine::KeyCode::D,
                                                Engine::KeyCode::F, Engine::KeyCode::G, Engine::KeyCode::H,
                                                Engine::KeyCode::J, Engine::KeyCode::K, Engine::KeyCode::L,
                                                Engine::KeyCode::Space};
    std::vector<Judgements::ScriptedKey> keys;
    for (int i = 0; i < 150; ++i) {
        const double t = 3.5 + 0.02 * i;
        keys.push_back({t, kKeys[i % 10], true});
        keys.push_back({t + 0.1, kKeys[i % 10], false});
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });
    return keys;
}

void PlayFrame(benchmark::State& state) {
    Modifiers::ModifierManager::ClearModifiers();
    // 2,000 notes between 4 s and 6 s, scrolling slowly enough that all of them are on screen from the start.
    BeatmapModel chart = BenchSupport::DenseChart(4.0f, 2.0f, 0.1f);
    const auto keys = Keys();
    Judgements::PlayFeedback feedback;
    Play::PlaySession session(chart, {});
    // Into the music, with every note on screen.
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 3.0f; }, keys);
    std::vector<double> frameMs;
    frameMs.reserve(1 << 20);
    long long allocs = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (Audio::AudioTimeUpdater::Time() >= 6.0f) {
            state.PauseTiming();
            session.Retry();
            session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 3.0f; }, keys);
            state.ResumeTiming();
        }
        const long long before = TestSupport::Allocations();
        const auto start = std::chrono::steady_clock::now();
        session.Frame(keys);
        feedback.Update(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        allocs += TestSupport::Allocations() - before;
        ++frames;
        if (frameMs.size() < frameMs.capacity()) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::sort(frameMs.begin(), frameMs.end());
    const auto at = [&](double q) { return frameMs.empty() ? 0.0 : frameMs[static_cast<std::size_t>(q * static_cast<double>(frameMs.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
