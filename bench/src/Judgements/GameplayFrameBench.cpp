// Benchmarks of one play frame: the judgement with 2,000 notes in range and 10 inputs, and the field
// pass (animation, distance, lines, notes) with 2,000 notes on screen; counts heap allocations per frame.
#include "src/Audio/AudioTimeUpdater.h"
#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayJudgements.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long long> allocations{0};
} // namespace

// The replaced global operators below pair malloc with free; g++ 12 cannot see
// that through inlining and warns about a mismatch.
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

BeatmapModel::NoteData Note(float t, int line, int type = 0, float end = -1) {
    BeatmapModel::NoteData n;
    n.Line = line;
    n.FromTime = t;
    n.ToTime = end < 0 ? t : end;
    n.Type = type;
    return n;
}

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

// 20 animated lines whose scroll speed ramps from `speed` to 1.5 x `speed` each second; notes spread
// over `span` seconds from `first` (a tenth of them holds, a tenth drags).
BeatmapModel Chart(float first, float span, float speed) {
    BeatmapModel chart;
    chart.BPMList.push_back({0, 120, 4});
    chart.LineCount = kLines;
    for (int i = 0; i < kNotes; ++i) {
        const float t = first + span * static_cast<float>(i) / kNotes;
        const int line = i % kLines;
        if (i % 10 == 3) {
            chart.NoteList.push_back(Note(t, line, 0, t + 0.5f));
        } else if (i % 10 == 7) {
            chart.NoteList.push_back(Note(t, line, 1));
        } else {
            chart.NoteList.push_back(Note(t, line));
        }
    }
    using P = Corvik::Beatmaps::AnimationEasePress;
    for (int line = 0; line < kLines; ++line) {
        for (int k = 0; k < 8; ++k) {
            const float from = static_cast<float>(k);
            Animate(chart, AnimationKey::PositionX, line, from, from + 1, -400, 400, P::Sine);
            Animate(chart, AnimationKey::Rotation, line, from, from + 1, 0, 30, P::Quad);
            Animate(chart, AnimationKey::Transparency, line, from, from + 0.5f, 0.5f, 1, P::Linear);
            Animate(chart, AnimationKey::Speed, line, from, from + 0.5f, speed, speed * 1.5f, P::Linear);
        }
    }
    return chart;
}

class NoInputDevice final : public Judgements::IJudgeInputDevice {
public:
    Judgements::JudgePolicy Policy() const override { return Judgements::JudgePolicy::IgnorePosition; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Keyboard; }
};

// One judgement frame: 2,000 notes within the window ahead of now, 10 keys held.
void JudgementFrame(benchmark::State& state) {
    BeatmapModel chart = Chart(1.0f, 0.15f, 1.0f);
    Charts::BeatmapLoader::Playing = &chart;
    Audio::AudioTimeUpdater::SetTime(1.0f);
    Judgements::PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard);
    Judgements::JudgeResult::Instance().Reset(chart);
    Judgements::PlayJudgements::Initialize();
    Judgements::JudgeInputManager inputs(std::make_unique<NoInputDevice>());
    for (int key = 0; key < 10; ++key) {
        inputs.UpdateInput(0.9f, key, 0, GamePlay::InputStatus::FirstFrame, std::nullopt, false);
    }
    inputs.LateUpdate(1.0f / 60.0f); // the keys become held inputs
    const long long before = allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int key = 0; key < 10; ++key) {
            inputs.UpdateInput(1.0f, key, 1, GamePlay::InputStatus::Lasting, std::nullopt, false);
        }
        inputs.LateUpdate(1.0f / 60.0f);
        ++frames;
    }
    state.counters["active"] = static_cast<double>(Judgements::PlayJudgements::ActiveEnd() -
                                                   Judgements::PlayJudgements::ActiveStart());
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    Charts::BeatmapLoader::Playing = nullptr;
}
BENCHMARK(JudgementFrame)->Unit(benchmark::kMicrosecond);

// One field pass: chart animation of 20 lines, then every line and note (2,000 on screen).
void FieldPass(benchmark::State& state) {
    BeatmapModel chart = Chart(0.5f, 1.5f, 0.5f);
    Charts::BeatmapLoader::Playing = &chart;
    Judgements::PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard);
    float t = 0;
    Audio::AudioTimeUpdater::SetTime(t);
    Judgements::PlayField::Pass();
    const long long before = allocations.load();
    std::int64_t frames = 0;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        t += 1.0f / 600.0f;
        if (t > 0.4f) {
            t = 0; // a rewind now and then: the searches restart
        }
        Audio::AudioTimeUpdater::SetTime(t);
        Judgements::PlayField::Pass();
        ++frames;
    }
    for (const auto* line : GamePlay::LineController::Lines()) {
        drawn += line->ActiveNoteCount;
    }
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["allocs/frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    Charts::BeatmapLoader::Playing = nullptr;
}
BENCHMARK(FieldPass)->Unit(benchmark::kMicrosecond);

} // namespace
