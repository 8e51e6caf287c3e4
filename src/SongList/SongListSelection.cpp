// Tab charts and selection fallbacks.
#include "src/SongList/SongListSelection.h"

#include "src/SongList/SongDifficultyUtil.h"

#include <algorithm>
#include <array>

namespace SongList {

// The match is exact and case-sensitive, so "Clear" passes while "clear" or an empty name does
// not.
bool SongListSelection::IsGeneralDifficulty(std::string_view difficulty) {
    static constexpr std::array<std::string_view, 5> names = {"Drizzle", "Sprinkle", "Cloudburst", "Clear",
                                                              "Special"};
    return std::find(names.begin(), names.end(), difficulty) != names.end();
}

std::vector<const SongListSelection::Chart*>
SongListSelection::TabCharts(const General::Catalogue::BeatmapObject& song) {
    // The pointers refer to elements of song.Levels, so they hold only while the song lives and
    // that vector is unchanged.
    std::vector<const Chart*> tabs;
    for (const auto& chart : song.Levels)
        if (IsGeneralDifficulty(chart.Difficulty) && !SongDifficultyUtil::IsHiddenLocked(chart))
            tabs.push_back(&chart);
    return tabs;
}

bool SongListSelection::NeedsJumpButton(const std::vector<const Chart*>& tabs) {
    // With no tabs at all, none_of is true, so an empty list also asks for the button.
    return std::none_of(tabs.begin(), tabs.end(), [](const Chart* c) { return c->Difficulty == "Clear"; });
}

const SongListSelection::Chart*
SongListSelection::FallbackChart(const General::Catalogue::BeatmapObject& song) {
    const auto tabs = TabCharts(song);
    // The local vector dies here, but the returned pointer refers to the song's own chart.
    return tabs.empty() ? nullptr : tabs.front();
}

const SongListSelection::Chart* SongListSelection::RowChart(const SongListData& row,
                                                            std::string_view currentDifficulty) {
    // An exact match wins even when its name is not a general difficulty. No lock is checked in
    // either pass, unlike in TabCharts.
    for (const auto& chart : row.Levels)
        if (chart.Difficulty == currentDifficulty)
            return &chart;
    for (const auto& chart : row.Levels)
        if (IsGeneralDifficulty(chart.Difficulty))
            return &chart;
    return nullptr;
}

} // namespace SongList
