// Ranking Reality: the rating curves, the constant table and the sum of the best 20.
#include "src/Ranking/Reality.h"

#include "src/General/Catalogue/BeatmapUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Ranking {

using General::Catalogue::BeatmapUtils;
using Model::SongRecord;

namespace {

// The second version's constants: the charts of the old score version that still count, and the
// built-in charts of this game.
constexpr std::pair<const char*, const char*> kV2Constants[] = {
    {"364be32e-f685-4efb-80b5-64281c93939d", "1"},
    {"858f698c-4bd9-40f0-aa8b-793021e0c550", "7.5"},
    {"d742e989-92c4-4474-87ef-57b218d0fc41", "12.2"},
    {"6252f7c4-8eae-4b59-a22f-9f142f904029", "12.3"},
    {"1104f25d-2493-4bc7-9172-b262d36488ac", "0"},
    {"c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05", "3.2"},
    {"9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63", "5.5"},
    {"e2c7a4d9-6b1f-4e38-a5c0-7d9b3f1e8a24", "9.1"},
    {"5a0e9c3b-7d2f-4186-b9e4-1c8f6a2d5e70", "8.4"},
    {"f8d4b1e6-3c9a-4f07-a2d5-6e0b8c4f9a31", "11.6"},
    {"3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592", "4.2"},
    {"d0b6e3a9-4c7f-4812-9a5e-f2c8b1d6e047", "10.3"},
    {"6a647130-01de-4cf2-ba7a-a6065f043465", "10.3"},
    {"b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34", "10.3"},
};

// Returns a reference into the record, valid only while the record lives and its id is unchanged.
const std::string& ChartId(const SongRecord& record) {
    if (!record.BeatmapID) throw std::invalid_argument("song record without a chart id");
    return *record.BeatmapID;
}

bool HasStatus(const SongRecord& r, Model::SummaryStatus s) {
    return std::find(r.AchievedStatus.begin(), r.AchievedStatus.end(), s) != r.AchievedStatus.end();
}

} // namespace

// Parses each constant text once. emplace does not overwrite, so an id listed twice throws instead
// of silently keeping the first value.
RealityV2ChartRepository::RealityV2ChartRepository() {
    for (const auto& [id, text] : kV2Constants) {
        // Invariant decimal texts: digits with an optional point.
        if (!constants_.emplace(id, BeatmapUtils::DifficultyValueF64(text)).second)
            throw std::logic_error(std::string("repeated chart in the constant table: ") + id);
    }
}

bool RealityV2ChartRepository::Exists(std::string_view key) const { return constants_.contains(std::string(key)); }

// A result of 0 is ambiguous, since the table also lists a chart with constant 0; use Exists to
// tell the two apart.
double RealityV2ChartRepository::Get(std::string_view key) const {
    auto it = constants_.find(std::string(key));
    return it == constants_.end() ? 0.0 : it->second;
}

// The table is built on the first call, and the language makes that initialisation thread-safe. A
// repeated id would therefore surface here.
const RealityV2& RealityV2::Instance() {
    static const RealityV2 instance;
    return instance;
}

bool RealityV2::Accept(const SongRecord& record) const { return repository_.Exists(ChartId(record)); }

double RealityV2::GetRecordRating(const SongRecord& record) const {
    return Rating(repository_.Get(ChartId(record)), record.BestScore);
}

// Adds a score bonus b to the constant and subtracts 0.5. With c = 10, a score of 840000 gives b =
// 840000 / 280000 - 3.5 = -0.5 and a rating of 9.0; from 1005000 up, b is 1.5 and the rating 11.0.
double RealityV2::Rating(double c, std::int64_t s) {
    if (c < 0.001 || s < 700000) return 0;
    // A float holds every whole number in this range exactly, so only the division in the first
    // band rounds to single precision. Changing it to double could alter the last digits of
    // ratings.
    const float m = static_cast<float>(std::min<std::int64_t>(s, RealityCalculator::MAX_REALITY_SCORE_V2));
    double b;
    if (s <= 979999) {
        b = static_cast<double>(m / 280000.0f) - 3.5;
    } else if (s <= 994999) {
        // The divisor is e^3.1 - 1, which scales this band to run from 0 at 980000 to just under
        // 0.8 at 994999.
        b = (std::exp(3.1 * (static_cast<double>(m) - 980000.0) / 15000.0) - 1.0) / 21.197951281441636 * 0.8;
    } else if (s <= 1004999) {
        // Half of a logistic curve: 0.8 at 995000, where the bracket is 0, rising to about 1.46 at
        // 1004999. The step to 1.5 comes at 1005000.
        b = (1.0 / (std::exp(-3.65 * (static_cast<double>(s) - 995000.0) / 10000.0) + 1.0) - 0.5) * 2.0 * 0.7 + 0.8;
    } else {
        b = 1.5;
    }
    // The floor matters for easy charts: c = 1 at 700000 gives 1 - 1 - 0.5 = -0.5, which becomes
    // 0.
    return std::max(c + b - 0.5, 0.0);
}

const RealityV2Migration& RealityV2Migration::Instance() {
    static const RealityV2Migration instance;
    return instance;
}

// The chart must be in the catalogue, and then any one of the three signs of a top result is
// enough. The score test alone would drop an AllPerfect or full-accuracy record with a lower
// stored score.
bool RealityV2Migration::Accept(const SongRecord& record) const {
    if (!BeatmapUtils::IsChartExist(ChartId(record))) return false;
    return record.BestScore >= RealityCalculator::MAX_REALITY_SCORE_V2 ||
           HasStatus(record, Model::SummaryStatus::AllPerfect) || record.BestAccuracy >= 1.0;
}

// The constant comes from the catalogue, not the second version's table. The bonus equals
// RealityV3's maximum, so a constant of 10.3 gives 11.8, where RealityV2 with the same constant
// stops at 11.3.
double RealityV2Migration::GetRecordRating(const SongRecord& record) const {
    const double c = BeatmapUtils::GetDifficultyValue(ChartId(record));
    return c < 0.001 ? 0.0 : c + 1.5;
}

const RealityV3& RealityV3::Instance() {
    static const RealityV3 instance;
    return instance;
}

bool RealityV3::Accept(const SongRecord& record) const { return BeatmapUtils::IsChartExist(ChartId(record)); }

double RealityV3::GetRecordRating(const SongRecord& record) const {
    return Rating(BeatmapUtils::GetDifficultyValue(ChartId(record)), record.BestScore);
}

// The bands are tested from the top down, so each needs only its lower bound, and they meet
// without jumps. With c = 10 the rating is 0 at 600000, 3.5 at 700000, 10 at 850000 and 11.5 from
// 1000000 up. The floors at 0 catch small constants, such as c below 3 in the lowest band.
double RealityV3::Rating(double c, std::int64_t score) {
    if (c < 0.001) return 0;
    const double s = static_cast<double>(score);
    if (score >= 1000000) return c + 1.5;
    if (score >= 850000) return c + (s - 850000.0) / 100000.0;
    if (score >= 700000) return std::max((s - 850000.0) / 100000.0 + c * ((s - 700000.0) / 300000.0 + 0.5), 0.0);
    if (score >= 600000) return std::max((c - 3.0) * (s - 600000.0) / 200000.0, 0.0);
    return 0;
}

// Keeps the input order and shares ownership of each record. Accept runs first because
// GetRecordRating does not filter. Entries of the list must not be null.
std::vector<RealityRecord> RealityCalculator::CalculateReality(const Model::SongRecordList& records,
                                                               const IRealityAlgorithm& algorithm) {
    std::vector<RealityRecord> out;
    for (const auto& r : records) {
        if (!algorithm.Accept(*r)) continue;
        out.push_back({r, algorithm.GetRecordRating(*r), algorithm.Algorithm()});
    }
    return out;
}

std::vector<RealityRecord> RealityCalculator::CalculateV2Reality(const Model::PlayerFileModel& file) {
    return CalculateReality(*file.SongRecordsV2, RealityV2::Instance());
}

// Rates the same list as CalculateV2Reality, so one record can appear in both results;
// MergeRealityLists reduces them to one entry per chart.
std::vector<RealityRecord> RealityCalculator::CalculateV2RealityMigration(const Model::PlayerFileModel& file) {
    return CalculateReality(*file.SongRecordsV2, RealityV2Migration::Instance());
}

std::vector<RealityRecord> RealityCalculator::CalculateV3Reality(const Model::PlayerFileModel& file) {
    return CalculateReality(*file.SongRecordsV3, RealityV3::Instance());
}

// Keeps one rating per chart. Order remembers when each chart was first seen, because the map has
// no stable order; replacing an entry leaves its position alone.
void RealityCalculator::MergeRealityLists(Combined& combined, const std::vector<RealityRecord>& realityList) {
    for (const auto& r : realityList) {
        const std::string& id = ChartId(*r.Record);
        auto it = combined.Entries.find(id);
        if (it == combined.Entries.end()) {
            combined.Entries.emplace(id, r);
            combined.Order.push_back(id);
            continue;
        }
        RealityRecord& entry = it->second;
        if (r.Value > entry.Value) entry = r;
        // Within 1e-6 the newer algorithm wins, even if its value is a hair lower: an 11.8 from
        // V2Migration gives way to an 11.8 from V3. If the line above has just taken r, the
        // sources are equal and nothing happens.
        if (static_cast<std::int32_t>(entry.Source) < static_cast<std::int32_t>(r.Source) &&
            std::abs(entry.Value - r.Value) < 1e-6)
            entry = r;
    }
}

// Missing places count as 0, so a single chart rated 12 gives 0.6. Each round folds the back half
// onto the front, leaving 10, 5, 3, 2 and 1 parts; with an odd count the middle part waits. The
// order of additions affects the last bits, so a plain loop may give a slightly different sum.
double RealityCalculator::CalculateTotalRealityFromSongRecordRealityList(const std::vector<RealityRecord>& list) {
    double parts[20] = {};
    for (std::size_t i = 0; i < 20 && i < list.size(); ++i) parts[i] = list[i].Value / 20.0;
    std::size_t n = 20;
    while (n > 1) {
        const std::size_t h = n / 2;
        for (std::size_t k = 0; k < h; ++k) parts[k] += parts[n - 1 - k];
        n -= h;
    }
    return parts[0];
}

double RealityCalculator::Reality(const Model::PlayerFileModel& file, bool& overflow, bool& isB20AllV3) {
    overflow = false;
    isB20AllV3 = false;
    const auto v2 = CalculateV2Reality(file);
    const auto migration = CalculateV2RealityMigration(file);
    const auto v3 = CalculateV3Reality(file);
    // The merge order sets the order of first appearance, which decides between charts still tied
    // after sorting.
    Combined combined;
    MergeRealityLists(combined, v2);
    MergeRealityLists(combined, migration);
    MergeRealityLists(combined, v3);
    std::vector<RealityRecord> ordered;
    ordered.reserve(combined.Order.size());
    for (const auto& id : combined.Order) ordered.push_back(combined.Entries.at(id));
    // Values are compared exactly here, without the merge's tolerance, because a tolerance would
    // not give the consistent ordering a sort requires. The sum relies on this descending order,
    // as it reads only the first 20 entries.
    std::stable_sort(ordered.begin(), ordered.end(), [](const RealityRecord& a, const RealityRecord& b) {
        if (a.Value != b.Value) return a.Value > b.Value;
        return static_cast<std::int32_t>(a.Source) > static_cast<std::int32_t>(b.Source);
    });
    // Starts true and is cleared only by a V2 entry among the first 20, so a V2 rating further
    // down has no effect.
    isB20AllV3 = true;
    for (std::size_t i = 0; i < 20 && i < ordered.size(); ++i)
        if (ordered[i].Source == RealitySource::V2) isB20AllV3 = false;
    return CalculateTotalRealityFromSongRecordRealityList(ordered);
}

double RealityCalculator::Reality(const Model::PlayerFileModel& file) {
    bool overflow = false, all = false;
    return Reality(file, overflow, all);
}

// Uses the current rounding mode, to even by default: 0.125 becomes 12.5, then 12, and returns
// 0.12.
double RealityCalculator::Round2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// Existence is checked first, so chart information is requested only for a chart the catalogue
// knows.
bool BeatmapBanListRule::Accept(const SongRecord& record) {
    const std::string& id = ChartId(record);
    if (!BeatmapUtils::IsChartExist(id)) return false;
    return !BeatmapUtils::GetChartInfo(id).ChartInfo.IsMania;
}

} // namespace Ranking
