// Tools::Content charts: the pack's charts written in the chart text form, notes on their song's beat grid.
#pragma once

#include "tools/content/Pack.h"

#include <string>

namespace Tools::Content {

// The chart text of one chart of a song. Every note and animation boundary lies on a quarter of a
// beat of song.plan; a flow-speed segment on line 0 runs from the first beat to the song's end, so
// the chart lasts exactly as long as the song. Deterministic.
std::string WriteChart(const SongEntry& song, const ChartEntry& chart);

// The localisation key of the storyboard text of the storyboard charts.
inline constexpr const char* StoryboardTextKey = "chart.storyboard.welcome";
// The tutorial charts' instructions: how to hit a note, then how to hold one.
inline constexpr const char* TutorialTapKey = "chart.tutorial.tap";
inline constexpr const char* TutorialHoldKey = "chart.tutorial.hold";

} // namespace Tools::Content
