// BenchSupport::DenseChart: the 2,000-note chart on 20 animated lines that the play benchmarks run.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapModel.h"

namespace BenchSupport {

inline constexpr int DenseChartLines = 20;
inline constexpr int DenseChartNotes = 2000;

// 2,000 notes spread evenly over span seconds from first, in turn on 20 lines (a tenth of them
// holds of half a second, a tenth drags, the rest taps), at 120 BPM. Each line moves across and
// back, turns by 30 degrees and fades in once a second for the first 8 s, and its scroll speed
// ramps from speed to 1.5 × speed in the first half of each second.
Corvik::Beatmaps::BeatmapModel DenseChart(float first, float span, float speed);

// 2,000 taps over 60 s on 4 lines, each line with 3,000 scroll-speed ramps (one every 20 ms,
// from 1 to 2 over 10 ms): the speed curves the scroll distance walks.
inline constexpr int SpeedChartEventsPerLine = 3000;
Corvik::Beatmaps::BeatmapModel SpeedEventChart();

} // namespace BenchSupport
