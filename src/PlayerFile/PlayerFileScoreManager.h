// PlayerFile::PlayerFileScoreManager: the index of a save's best records by chart id and the merge
// of a chart's two records (second and current score version) into one.
#pragma once

#include "src/Model/PlayerFileModel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace PlayerFile {

class PlayerFileScoreManager {
public:
    // Keeps both lists (shared, not copied) and indexes them. A repeated or missing chart id
    // throws std::invalid_argument.
    PlayerFileScoreManager(std::shared_ptr<Model::SongRecordList> v2, std::shared_ptr<Model::SongRecordList> v3);

    // The manager of the current save (null before a save is loaded).
    static std::shared_ptr<PlayerFileScoreManager> Instance();
    static void Initialize(std::shared_ptr<Model::SongRecordList> v2, std::shared_ptr<Model::SongRecordList> v3);

    bool HasAnyV2Record() const { return !v2_->empty(); }
    // The merged record, a new object each call; null when neither list holds the chart.
    std::shared_ptr<Model::SongRecord> GetRecord(std::string_view chartID) const;
    // The current-version record itself, to change in place; null when there is none.
    std::shared_ptr<Model::SongRecord> GetV3RecordRaw(std::string_view chartID) const;
    std::vector<std::shared_ptr<Model::SongRecord>> GetAllRecords() const;
    int GetRecordCount() const;
    bool HasRecord(std::string_view chartID) const;
    // Appends a record of a chart not yet indexed; nothing when the chart is there already.
    void TryAddV3Record(std::shared_ptr<Model::SongRecord> record);
    void ClearAllRecord();
    void RemoveAllRecord(const std::function<bool(const Model::SongRecord&)>& predicate);

private:
    using Index = std::unordered_map<std::string, std::shared_ptr<Model::SongRecord>>;
    static Index BuildIndex(const Model::SongRecordList& list, std::vector<std::string>& order);
    void Rebuild();
    std::shared_ptr<Model::SongRecord> Merge(const std::string& chartID) const;

    std::shared_ptr<Model::SongRecordList> v2_;
    std::shared_ptr<Model::SongRecordList> v3_;
    Index v2Map_;
    Index v3Map_;
    std::vector<std::string> v2Order_;
    std::vector<std::string> v3Order_;
};

} // namespace PlayerFile
