// Ranking::RealityCard: what the player card shows — name, Reality with two decimals and its bar
// kind, the star of the hardest chart played perfectly, or the playback look of a replay.
#pragma once

#include "src/Model/PlayerFileModel.h"

#include <optional>
#include <string>
#include <vector>

namespace Ranking {

struct RealityCardLook {
    std::string Name;
    std::string Value;  // "12.34"; empty while a fetch runs or in playback
    bool Loading = false;
    bool AllCurrentBar = false; // the bar of 20 current-kind ratings
    int Star = -1;      // -1 hidden, 0 from constant 6, 1 from 9, 2 from 12
    bool Playback = false;
};

struct RealityCard {
    // The card of the current save. cloudReality is a value really fetched from the online
    // service (none until one arrives; there is no cloud client yet, so nothing is ever made up);
    // the larger of it and the local Reality is shown.
    static RealityCardLook Default(const Model::PlayerFileModel& save, std::optional<double> cloudReality,
                                   bool fetching);
    // A replay's card: its player's name and the playback word.
    static RealityCardLook Playback(const std::string& username, const std::string& playbackWord);
    // The star grade of the largest catalogue constant among merged records with AllPerfect or
    // RhythmOfRain.
    static int StarOf(const std::vector<std::shared_ptr<Model::SongRecord>>& mergedRecords);
};

} // namespace Ranking
