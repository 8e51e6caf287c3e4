// A small catalogue for the song-selection screen tests: songs of chosen charts, open, locked or
// hidden.
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"

#include <memory>
#include <string>
#include <vector>

namespace SongListTestSupport {

using General::Catalogue::BeatmapObject;

// Builds songs whose charts are open, locked or hidden through their unlock groups alone. A group
// with an unreachable condition is never met, while one without any configs counts as met.
// MakeSong turns each ChartShape into a chart, with an ID joined from song and difficulty that
// records and lookups must repeat exactly.
inline std::shared_ptr<GameLock::GameLockConfigGroup> Never() {
    auto group = std::make_shared<GameLock::GameLockConfigGroup>();
    group->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    return group;
}

inline std::shared_ptr<GameLock::GameLockConfigGroup> Open() {
    return std::make_shared<GameLock::GameLockConfigGroup>();
}

struct ChartShape {
    std::string Difficulty;
    std::string Value;
    bool Hidden = false;  // HideBeforeUnlock with an unmet group
    bool Locked = false;  // an unmet group
    bool Redeem = false;  // a play needs a redeem
};

inline std::shared_ptr<BeatmapObject> MakeSong(const std::string& id, const std::string& title, std::vector<ChartShape> charts) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = id;
    song->SharingMetaData.Title = title;
    song->SharingMetaData.Composer = "Composer of " + title;
    song->UnlockConfig = Open();
    for (const auto& c : charts) {
        BeatmapObject::DifficultyObject chart;
        chart.BeatmapID = id + "-" + c.Difficulty;
        chart.Difficulty = c.Difficulty;
        chart.DifficultyValue = c.Value;
        // Copied by value, so the title and composer must be set before this loop, and later
        // changes to the song's metadata do not reach its charts.
        chart.MetaData = song->SharingMetaData;
        chart.ReleaseStage = General::Catalogue::ReleaseStage::Release;
        chart.HideBeforeUnlock = c.Hidden;
        // Hidden implies locked: hiding takes effect only while the group is unmet.
        chart.UnlockConfig = c.Hidden || c.Locked ? Never() : Open();
        chart.IsPlayCountNeedRedeem = c.Redeem;
        song->Levels.push_back(chart);
    }
    return song;
}

} // namespace SongListTestSupport
