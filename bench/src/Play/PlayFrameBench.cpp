// Benchmark of a whole play frame (keyboard input, judgement, field pass, play loop, HUD counters,
// feedback) with 2,000 notes on screen on 20 animated lines: CPU time per frame (p50, p99) and
// heap allocations per frame.
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/PlaySession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
} // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Corvik::Beatmaps::AnimationKey;
using Corvik::Beatmaps::BeatmapModel;

constexpr int kLines = 20;
constexpr int kNotes = 2000;

void Animate(BeatmapModel& chart, AnimationKey key, int line, float from, float to, float fv, float tv,
             Corvik::Beatmaps::AnimationEasePress press) {
    BeatmapModel::AnimationData a;
    a.Key = key;
    a.I1 = line;
    a.FromTime = from;
    a.ToTime = to;
    a.FV = std::to_string(fv);
    a.TV = std::to_string(tv);
    a.Press = press;
    chart.AnimationList.push_back(a);
}

// 2,000 notes between 4 s and 6 s on 20 lines moving and turning every second, scrolling slowly
// enough that all of them are on screen from the start.
BeatmapModel Chart() {
    BeatmapModel chart;
    chart.BPMList.push_back({0, 120, 4});
    chart.LineCount = kLines;
    for (int i = 0; i < kNotes; ++i) {
        BeatmapModel::NoteData n;
        n.Line = i % kLines;
        n.FromTime = 4.0f + 2.0f * static_cast<float>(i) / kNotes;
        n.ToTime = i % 10 == 3 ? n.FromTime + 0.5f : n.FromTime;
        n.Type = i % 10 == 7 ? 1 : 0;
        chart.NoteList.push_back(n);
    }
    using P = Corvik::Beatmaps::AnimationEasePress;
    for (int line = 0; line < kLines; ++line) {
        for (int k = 0; k < 8; ++k) {
            const float from = static_cast<float>(k);
            Animate(chart, AnimationKey::PositionX, line, from, from + 1, -400, 400, P::Sine);
            Animate(chart, AnimationKey::Rotation, line, from, from + 1, 0, 30, P::Quad);
            Animate(chart, AnimationKey::Transparency, line, from, from + 0.5f, 0.5f, 1, P::Linear);
            Animate(chart, AnimationKey::Speed, line, from, from + 0.5f, 0.1f, 0.15f, P::Linear);
        }
    }
    return chart;
}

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
    BeatmapModel chart = Chart();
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
        const long long before = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        session.Frame(keys);
        feedback.Update(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        allocs += allocations.load(std::memory_order_relaxed) - before;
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
