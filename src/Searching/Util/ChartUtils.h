// Searching::ChartUtils: the catalogue lookups of the chart search, which answer nothing where the
// catalogue would raise for an unknown id, and the difficulty as the search shows it.
#pragma once

#include "src/General/Catalogue/BeatmapUtils.h"

#include <memory>
#include <string>
#include <string_view>

namespace Searching {

struct ChartUtils {
    // The catalogue's record of the chart, or nullptr for an id it does not hold.
    static const General::Catalogue::BeatmapUtils::BeatmapInfo* GetChartInfo(std::string_view chartId);
    // The song, or nullptr for an id the catalogue does not hold.
    static std::shared_ptr<const General::Catalogue::BeatmapObject> GetSongInfo(std::string_view songId);
    // floor(value) in invariant digits, then "+" when the fraction is at least 0.5: 12.4 → "12",
    // 12.5 → "12+". The value text must be a number (Common::Util::FormatException otherwise).
    static std::string GetDisplayDifficulty(const General::Catalogue::BeatmapObject::DifficultyObject& chart);
};

} // namespace Searching
