// Catalogue lookups of the chart search.
#include "src/Searching/Util/ChartUtils.h"

#include "src/Charts/BeatmapModelExtension.h"

#include <fmt/format.h>

#include <cmath>

namespace Searching {

using General::Catalogue::BeatmapUtils;
using General::Catalogue::CatalogueKeyNotFoundException;

// Wraps catalogue lookups so that an unknown id gives a null pointer instead of an exception, and
// formats difficulty text. Only the key-not-found exception is absorbed; others reach the caller.
const BeatmapUtils::BeatmapInfo* ChartUtils::GetChartInfo(std::string_view chartId) {
    try {
        return &BeatmapUtils::GetChartInfo(chartId);
    } catch (const CatalogueKeyNotFoundException&) {
        return nullptr;
    }
}

std::shared_ptr<const General::Catalogue::BeatmapObject> ChartUtils::GetSongInfo(std::string_view songId) {
    try {
        // Shares ownership of the song with the caller, whereas the chart lookup returns a plain
        // pointer the caller must not delete.
        return BeatmapUtils::GetSongInfo(songId);
    } catch (const CatalogueKeyNotFoundException&) {
        return nullptr;
    }
}

std::string
ChartUtils::GetDisplayDifficulty(const General::Catalogue::BeatmapObject::DifficultyObject& chart) {
    const double value = Charts::BeatmapMetaExtension::DifficultyValueF64(chart.DifficultyValue);
    const double whole = std::floor(value);
    // The cast makes the whole part print as an integer.
    return fmt::format("{}{}", static_cast<long long>(whole), value - whole >= 0.5 ? "+" : "");
}

} // namespace Searching
