// SongList::SongListSelection: which charts of a song get difficulty tabs, and which chart a row
// pick or a selection without a tab falls back to (none when there is none, never a loop).
#pragma once

#include "src/SongList/SongListSorting.h"

#include <string_view>
#include <vector>

namespace SongList {

struct SongListSelection {
    using Chart = General::Catalogue::BeatmapObject::DifficultyObject;

    // Whether the name is one of "Drizzle", "Sprinkle", "Cloudburst", "Clear", "Special".
    static bool IsGeneralDifficulty(std::string_view difficulty);
    // The charts of the song that get a tab: a general difficulty and not hidden-locked, in order.
    static std::vector<const Chart*> TabCharts(const General::Catalogue::BeatmapObject& song);
    // Whether the tabs get a jump button: none of them is "Clear".
    static bool NeedsJumpButton(const std::vector<const Chart*>& tabs);
    // The chart to select when the chosen one got no tab: the first chart that has a tab, or
    // nullptr (then nothing is selected).
    static const Chart* FallbackChart(const General::Catalogue::BeatmapObject& song);
    // The chart a row pick selects: the row's chart of the current difficulty, else its first chart
    // of a general difficulty, else nullptr (a row without one selects nothing).
    static const Chart* RowChart(const SongListData& row, std::string_view currentDifficulty);
};

} // namespace SongList
