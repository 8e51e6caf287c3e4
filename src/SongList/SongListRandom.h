// SongList::SongListRandom: the random-song button's pick, weighted towards unlocked charts of the
// current difficulty near the player's Reality (and more so while their best score is low).
#pragma once

#include "src/SongList/SongListSorting.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace SongList {

struct SongListRandom {
    // The weight of a row: 0 without an unlocked chart of difficulty; 10 outside Reality − 1 …
    // Reality + 0.5; else 70 + ceiling(f × p × 50), p the quadratic ease-out of the closeness to
    // Reality − 1 and f up to 1.25 for a best score below 1000000 (SongRecords).
    static std::int32_t Weight(const SongListData& row, const std::string& difficulty, double reality);
    // Up to ten weighted draws; the first that is not selectedIndex, or -1 (also when every weight is 0).
    static int Pick(const std::vector<std::int32_t>& weights, int selectedIndex, std::mt19937_64& random);
};

} // namespace SongList
