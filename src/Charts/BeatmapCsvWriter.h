// Charts::BeatmapCsvWriter: the chart text form of a loaded chart model.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <string>

namespace Charts {

struct BeatmapCsvWriter {
    // The chart text: "ver,9", the model's properties ("prp"), tempos ("tmg"), the line count
    // ("lns"), storyboard objects ("sbo"), notes ("not") and animations ("ani"), one record a
    // line, each ended by a line feed. Numbers are written with a decimal point and as few
    // digits as read back to the same single-precision value, beat-time cells joined by tabs,
    // texts as JSON string literals, booleans T / F. The text parses back to the same model.
    static std::string ToCsv(const Corvik::Beatmaps::BeatmapModel& map);
};

} // namespace Charts
