// TestSupport::RoadSave: the save store of a road's home, opened in the road's own process (the
// game is not running) to prepare a player's records before a start, or to read the marks a play
// left after it. For road programs that link the storage and player-file libraries.
#pragma once

#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/PlayerRoad.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class RoadSave {
public:
    explicit RoadSave(const PlayerRoad& road) {
        setenv("XDG_CONFIG_HOME", road.ConfigHome().c_str(), 1);
        setenv("XDG_DATA_HOME", road.DataHome().c_str(), 1);
        setenv("XDG_CACHE_HOME", (road.Home() / "cache").c_str(), 1);
        Storage::OrvaneStorage::Init();
    }
    ~RoadSave() { Storage::VexStore::Dispose(); }
    RoadSave(const RoadSave&) = delete;
    RoadSave& operator=(const RoadSave&) = delete;

    // The player file, or null when the store holds none.
    std::shared_ptr<Model::PlayerFileModel> Read() const {
        const auto text = Storage::VexStore::SaveStore().GetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2);
        return text ? Model::PlayerFileModel::Deserialize(*text) : nullptr;
    }
    void Write(const Model::PlayerFileModel& save) const {
        Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, save.Serialize());
    }
};

// A best record of a chart, as the result screen stores one.
inline std::shared_ptr<Model::SongRecord> BestRecord(const std::string& chart, std::int64_t score, double accuracy,
                                                     Model::SummaryLevel level,
                                                     std::vector<Model::SummaryStatus> statuses = {
                                                         Model::SummaryStatus::Complete}) {
    auto record = std::make_shared<Model::SongRecord>();
    record->BeatmapID = chart;
    record->BestScore = score;
    record->BestAccuracy = accuracy;
    record->BestLevel = level;
    record->AchievedStatus = std::move(statuses);
    return record;
}

// The value of a save's mark, or none when the save has no such mark.
inline std::optional<bool> MarkOf(const Model::PlayerFileModel& save, const std::string& name) {
    const auto& marks = save.MarkRecords;
    const auto it = std::find_if(marks.begin(), marks.end(), [&](const Model::MarkRecord& m) { return m.MarkName == name; });
    return it == marks.end() ? std::nullopt : std::optional<bool>(it->Mark);
}

} // namespace TestSupport
