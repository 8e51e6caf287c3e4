// Charts::BeatmapModelExtension: the play's lead-in before the first note and lead-out after the last.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapModel.h"

namespace Charts {

struct BeatmapModelExtension {
    // At least 3 s, and long enough that the first real note comes 3 s after the clock starts
    // (3 s for a chart without real notes). Reads BeatmapLoader::Delay.
    static float PrepareDuration(const Corvik::Beatmaps::BeatmapModel& map);
    // At least 1 s after the song, or as long as the last real note's end needs; 0 without
    // real notes. songLength is the song player's length.
    static float EndPrepareDuration(const Corvik::Beatmaps::BeatmapModel& map, float songLength);
};

// Numbers of a catalogue difficulty value text (invariant culture).
struct BeatmapMetaExtension {
    // Throws Common::Util::FormatException for a text that is not a number.
    static double DifficultyValueF64(std::string_view difficultyValue);
    // The value rounded down to a multiple of 0.5; NaN below 0.001.
    static double NormalizedDifficultyValue(std::string_view difficultyValue);
};

} // namespace Charts
