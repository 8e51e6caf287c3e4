// The play benchmarks' dense chart.
#include "bench/support/BenchCharts.h"

#include <string>

namespace BenchSupport {

namespace {

using Corvik::Beatmaps::AnimationEasePress;
using Corvik::Beatmaps::AnimationKey;
using Corvik::Beatmaps::BeatmapModel;

// Appends one event to the chart. FV and TV are strings, so the values go in through
// std::to_string, which writes six decimals: 0.5 becomes "0.500000".
void Animate(BeatmapModel& chart, AnimationKey key, int line, float from, float to, float fv, float tv,
             AnimationEasePress press) {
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

} // namespace

BeatmapModel DenseChart(float first, float span, float speed) {
    BeatmapModel chart;
    chart.BPMList.push_back({0, 120, 4});
    chart.LineCount = DenseChartLines;
    for (int i = 0; i < DenseChartNotes; ++i) {
        BeatmapModel::NoteData n;
        n.Line = i % DenseChartLines;
        // The product is a float before the division, so nothing truncates. The last note (1999)
        // sits at 0.9995 of span, just short of its end.
        n.FromTime = first + span * static_cast<float>(i) / DenseChartNotes;
        n.ToTime = i % 10 == 3 ? n.FromTime + 0.5f : n.FromTime;
        n.Type = i % 10 == 7 ? 1 : 0;
        chart.NoteList.push_back(n);
    }
    for (int line = 0; line < DenseChartLines; ++line) {
        for (int k = 0; k < 8; ++k) {
            const float from = static_cast<float>(k);
            Animate(chart, AnimationKey::PositionX, line, from, from + 1, -400, 400,
                    AnimationEasePress::Sine);
            Animate(chart, AnimationKey::Rotation, line, from, from + 1, 0, 30, AnimationEasePress::Quad);
            Animate(chart, AnimationKey::Transparency, line, from, from + 0.5f, 0.5f, 1,
                    AnimationEasePress::Linear);
            Animate(chart, AnimationKey::Speed, line, from, from + 0.5f, speed, speed * 1.5f,
                    AnimationEasePress::Linear);
        }
    }
    return chart;
}

BeatmapModel SpeedEventChart() {
    BeatmapModel chart;
    chart.BPMList.push_back({0, 120, 4});
    // Fewer lines than the dense chart, so each carries 500 notes.
    constexpr int lines = 4;
    chart.LineCount = lines;
    for (int i = 0; i < DenseChartNotes; ++i) {
        BeatmapModel::NoteData n;
        n.Line = i % lines;
        // Notes start at 0.5 s and stay just below 59.5 s, inside the stretch the speed ramps
        // cover.
        n.FromTime = 0.5f + 59.0f * static_cast<float>(i) / DenseChartNotes;
        n.ToTime = n.FromTime;
        chart.NoteList.push_back(n);
    }
    for (int line = 0; line < lines; ++line) {
        for (int k = 0; k < SpeedChartEventsPerLine; ++k) {
            // Ramps start 20 ms apart and last 10 ms, leaving a 10 ms gap; the last (k = 2999)
            // runs from 59.98 to 59.99 s.
            const float from = 0.02f * static_cast<float>(k);
            Animate(chart, AnimationKey::Speed, line, from, from + 0.01f, 1.0f, 2.0f, AnimationEasePress::Linear);
        }
    }
    return chart;
}

} // namespace BenchSupport
