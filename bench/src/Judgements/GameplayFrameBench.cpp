// Benchmarks of one play frame: the judgement with 2,000 notes in range and 10 inputs, and the field
// pass (animation, distance, lines, notes) with 2,000 notes on screen; counts heap allocations per frame.
#include "bench/support/BenchCharts.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayJudgements.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Corvik::Beatmaps::BeatmapModel;
using BenchSupport::DenseChart;

class NoInputDevice final : public Judgements::IJudgeInputDevice {
public:
    Judgements::JudgePolicy Policy() const override { return Judgements::JudgePolicy::IgnorePosition; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Keyboard; }
};

// One judgement frame: 2,000 notes within the window ahead of now, 10 keys held.
void JudgementFrame(benchmark::State& state) {
    BeatmapModel chart = DenseChart(1.0f, 0.15f, 1.0f);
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
    const std::int64_t before = TestSupport::Allocations();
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
    state.counters["allocs/frame"] = static_cast<double>(TestSupport::Allocations() - before) / static_cast<double>(frames);
    Charts::BeatmapLoader::Playing = nullptr;
}
BENCHMARK(JudgementFrame)->Unit(benchmark::kMicrosecond);

// One field pass: chart animation of 20 lines, then every line and note (2,000 on screen).
void FieldPass(benchmark::State& state) {
    BeatmapModel chart = DenseChart(0.5f, 1.5f, 0.5f);
    Charts::BeatmapLoader::Playing = &chart;
    Judgements::PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard);
    float t = 0;
    Audio::AudioTimeUpdater::SetTime(t);
    Judgements::PlayField::Pass();
    const std::int64_t before = TestSupport::Allocations();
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
    state.counters["allocs/frame"] = static_cast<double>(TestSupport::Allocations() - before) / static_cast<double>(frames);
    Charts::BeatmapLoader::Playing = nullptr;
}
BENCHMARK(FieldPass)->Unit(benchmark::kMicrosecond);

// One field pass over a chart of 2,000 notes whose lines carry 3,000 speed events each, the song
// moving through the whole minute (each note's scroll distance follows its line's speed curve).
void FieldPassManySpeedEvents(benchmark::State& state) {
    BeatmapModel chart = BenchSupport::SpeedEventChart();
    Charts::BeatmapLoader::Playing = &chart;
    Judgements::PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard);
    float t = 0;
    Audio::AudioTimeUpdater::SetTime(t);
    Judgements::PlayField::Pass();
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        if (t > 60.0f) {
            t = 0;
        }
        Audio::AudioTimeUpdater::SetTime(t);
        Judgements::PlayField::Pass();
    }
    state.counters["speed_events_per_line"] = BenchSupport::SpeedChartEventsPerLine;
    Charts::BeatmapLoader::Playing = nullptr;
}
BENCHMARK(FieldPassManySpeedEvents)->Unit(benchmark::kMicrosecond);

} // namespace
