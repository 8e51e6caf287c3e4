// PlayerFile::PlayerFileScoreManager: index upkeep and the record merge.
#include "src/PlayerFile/PlayerFileScoreManager.h"

#include "src/Ranking/Reality.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace PlayerFile {

using Model::SongRecord;

namespace {
// Answers chart queries from hash maps built over two shared record lists, with id vectors beside
// them that preserve list order. The constructor and RemoveAllRecord rebuild the maps from the
// lists, while TryAddV3Record and ClearAllRecord change lists, maps and order vectors together; a
// new mutator has to do one or the other. GetRecord and GetAllRecords hand out records freshly
// built by Merge. The current manager sits in a static shared pointer that is loaded and stored
// atomically, so a caller still holding the previous manager keeps a valid object after
// Initialize.
std::shared_ptr<PlayerFileScoreManager>& Current() {
    static std::shared_ptr<PlayerFileScoreManager> current;
    return current;
}

// The returned reference points into the record itself, so it lasts as long as the record and its
// BeatmapID are left alone.
const std::string& KeyOf(const SongRecord& r) {
    if (!r.BeatmapID) throw std::invalid_argument("song record without a chart id");
    return *r.BeatmapID;
}
} // namespace

PlayerFileScoreManager::PlayerFileScoreManager(std::shared_ptr<Model::SongRecordList> v2,
                                               std::shared_ptr<Model::SongRecordList> v3)
    : v2_(std::move(v2)), v3_(std::move(v3)) {
    Rebuild();
}

PlayerFileScoreManager::Index PlayerFileScoreManager::BuildIndex(const Model::SongRecordList& list,
                                                                 std::vector<std::string>& order) {
    Index index;
    order.clear();
    for (const auto& r : list) {
        const std::string& key = KeyOf(*r);
        // emplace keeps the first entry and reports false for a known key, so a repeat throws
        // instead of hiding a record.
        if (!index.emplace(key, r).second) throw std::invalid_argument("repeated chart id in the song records: " + key);
        order.push_back(key);
    }
    return index;
}

// Both indexes are built in locals first. If either list throws, the four members still describe
// the previous state; the moves come after the last check.
void PlayerFileScoreManager::Rebuild() {
    std::vector<std::string> o2, o3;
    Index m2 = BuildIndex(*v2_, o2);
    Index m3 = BuildIndex(*v3_, o3);
    v2Map_ = std::move(m2);
    v3Map_ = std::move(m3);
    v2Order_ = std::move(o2);
    v3Order_ = std::move(o3);
}

std::shared_ptr<PlayerFileScoreManager> PlayerFileScoreManager::Instance() { return std::atomic_load(&Current()); }

void PlayerFileScoreManager::Initialize(std::shared_ptr<Model::SongRecordList> v2,
                                        std::shared_ptr<Model::SongRecordList> v3) {
    // The manager is built, and its lists checked, before the store, so a throw leaves the
    // previous manager current.
    std::atomic_store(&Current(), std::make_shared<PlayerFileScoreManager>(std::move(v2), std::move(v3)));
}

// Score, accuracy and grade are each chosen separately, so the result can mix values from both
// records. Statuses are united without repeats, those of the v2 record first.
std::shared_ptr<SongRecord> PlayerFileScoreManager::Merge(const std::string& chartID) const {
    auto i2 = v2Map_.find(chartID);
    auto i3 = v3Map_.find(chartID);
    const SongRecord* r2 = i2 == v2Map_.end() ? nullptr : i2->second.get();
    const SongRecord* r3 = i3 == v3Map_.end() ? nullptr : i3->second.get();
    if (!r2 && !r3) return nullptr;

    auto merged = std::make_shared<SongRecord>();
    merged->BeatmapID = chartID;
    auto add = [&](const SongRecord* r) {
        if (!r) return;
        for (auto s : r->AchievedStatus)
            if (std::find(merged->AchievedStatus.begin(), merged->AchievedStatus.end(), s) == merged->AchievedStatus.end())
                merged->AchievedStatus.push_back(s);
    };
    add(r2);
    add(r3);

    // A rating stays 0 when its record is missing or the rating rule does not accept it.
    double v2Rating = 0, migrationRating = 0, v3Rating = 0;
    if (r2) {
        if (Ranking::RealityV2::Instance().Accept(*r2)) v2Rating = Ranking::RealityV2::Instance().GetRecordRating(*r2);
        if (Ranking::RealityV2Migration::Instance().Accept(*r2))
            migrationRating = Ranking::RealityV2Migration::Instance().GetRecordRating(*r2);
    }
    if (r3 && Ranking::RealityV3::Instance().Accept(*r3)) v3Rating = Ranking::RealityV3::Instance().GetRecordRating(*r3);

    merged->BestScore = std::max(r2 ? r2->BestScore : 0, r3 ? r3->BestScore : 0);
    merged->BestAccuracy = std::max(r2 ? r2->BestAccuracy : 0.0, r3 ? r3->BestAccuracy : 0.0);
    // A lower number is a better grade, hence std::min below: grades 2 and 4 merge to 2. A missing
    // record counts as F, so it can't beat the other one.
    const auto level = [](const SongRecord* r) {
        return r ? static_cast<std::int32_t>(r->BestLevel) : static_cast<std::int32_t>(Model::SummaryLevel::F);
    };
    merged->BestLevel = static_cast<Model::SummaryLevel>(std::min(level(r2), level(r3)));
    // V2 needs a strictly higher rating; a tie, such as all three at 0, gives V3.
    merged->Version = v2Rating > std::max(migrationRating, v3Rating) ? Model::ScoreVersion::V2 : Model::ScoreVersion::V3;
    return merged;
}

std::shared_ptr<SongRecord> PlayerFileScoreManager::GetRecord(std::string_view chartID) const {
    return Merge(std::string(chartID));
}

// Changing BeatmapID through this pointer would leave the index filed under the old id.
std::shared_ptr<SongRecord> PlayerFileScoreManager::GetV3RecordRaw(std::string_view chartID) const {
    auto it = v3Map_.find(std::string(chartID));
    return it == v3Map_.end() ? nullptr : it->second;
}

// A chart in both lists appears once, at its v2 place: v2 ids a, b and v3 ids b, c give a, b, c.
std::vector<std::shared_ptr<SongRecord>> PlayerFileScoreManager::GetAllRecords() const {
    std::vector<std::shared_ptr<SongRecord>> out;
    for (const auto& id : v2Order_) out.push_back(Merge(id));
    for (const auto& id : v3Order_)
        if (!v2Map_.contains(id)) out.push_back(Merge(id));
    return out;
}

int PlayerFileScoreManager::GetRecordCount() const {
    int n = static_cast<int>(v2Map_.size());
    for (const auto& [id, r] : v3Map_)
        if (!v2Map_.contains(id)) ++n;
    return n;
}

bool PlayerFileScoreManager::HasRecord(std::string_view chartID) const {
    const std::string id(chartID);
    return v2Map_.contains(id) || v3Map_.contains(id);
}

void PlayerFileScoreManager::TryAddV3Record(std::shared_ptr<SongRecord> record) {
    const std::string& key = KeyOf(*record);
    if (v3Map_.contains(key)) return;
    // List and map share the same record object, so an edit through one is seen through the other.
    v3_->push_back(record);
    v3Map_.emplace(key, record);
    v3Order_.push_back(key);
}

// The lists are shared with whoever passed them in, so their records disappear there too.
void PlayerFileScoreManager::ClearAllRecord() {
    v2_->clear();
    v3_->clear();
    v2Map_.clear();
    v3Map_.clear();
    v2Order_.clear();
    v3Order_.clear();
}

void PlayerFileScoreManager::RemoveAllRecord(const std::function<bool(const SongRecord&)>& predicate) {
    std::erase_if(*v2_, [&](const auto& r) { return predicate(*r); });
    std::erase_if(*v3_, [&](const auto& r) { return predicate(*r); });
    // Without this the maps would still return the records just erased.
    Rebuild();
}

} // namespace PlayerFile
