// SongList::SongDifficultyUtil: level labels of charts (the short label of a song row, the full
// label "name level" of other screens) and the difficulty jump of the song list's difficulty tabs.
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SongList {

struct SongDifficultyUtil {
    // The short label: floor of the level, then ("<sup>" when supTag) "+" from .5 on; a level-0
    // chart shows its song's glyph (a released one of a song without a glyph: a single space).
    static std::string GetSongDifficultyText(const General::Catalogue::BeatmapObject& song,
                                             const General::Catalogue::BeatmapObject::DifficultyObject& chart,
                                             bool supTag = true);
    // The full label: the localised difficulty name, a space and the level as above; the name alone
    // for "Special" or level 0. A "Base_suffix" difficulty is labelled as its song's Base chart.
    // Throws the catalogue's error for a chart outside it.
    static std::string GetFullSongDifficultyText(std::string_view chartID, std::string_view difficulty,
                                                 double level, bool supTag = true);
    static std::string
    GetFullSongDifficultyText(const General::Catalogue::BeatmapObject::DifficultyObject& chart,
                              bool supTag = true);

    // The difficulty the jump button leads to from a song with these charts: by the largest class
    // among them on the ladder Other 0, Drizzle 1, Sprinkle 2, Cloudburst 3, Special 4 (any other
    // name, "Clear" too, is Other): Drizzle, Sprinkle, Cloudburst, Clear, Clear.
    static std::string
    JumpDifficulty(const std::vector<General::Catalogue::BeatmapObject::DifficultyObject>& levels);
    // The last song of the chapter whose first chart of difficulty exists and is not hidden-locked
    // (HideBeforeUnlock with an unmet group), or nullptr.
    static std::shared_ptr<General::Catalogue::BeatmapObject>
    JumpTarget(const std::vector<std::shared_ptr<General::Catalogue::BeatmapObject>>& songs,
               std::string_view difficulty);
    // Whether a chart is hidden: HideBeforeUnlock set and its unlock group not met.
    static bool IsHiddenLocked(const General::Catalogue::BeatmapObject::DifficultyObject& chart);
};

} // namespace SongList
