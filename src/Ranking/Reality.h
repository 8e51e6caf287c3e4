// Ranking Reality: the player rating — three rating algorithms for best records, the second
// version's constant table, and the sum of the 20 best chart ratings.
#pragma once

#include "src/Model/PlayerFileModel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ranking {

// Rating algorithm identifiers; a larger value is the newer algorithm and wins ties.
enum class RealitySource : std::int32_t { V2 = 200000, V2Migration = 201000, V3 = 300000 };

class IRealityAlgorithm {
public:
    virtual ~IRealityAlgorithm() = default;
    virtual bool Accept(const Model::SongRecord& record) const = 0;
    virtual double GetRecordRating(const Model::SongRecord& record) const = 0;
    virtual RealitySource Algorithm() const = 0;
};

// The constant table of the second score version: chart id → difficulty constant.
class RealityV2ChartRepository {
public:
    RealityV2ChartRepository();
    bool Exists(std::string_view key) const;
    double Get(std::string_view key) const; // 0 for an unknown chart
    std::size_t Count() const { return constants_.size(); }

private:
    std::unordered_map<std::string, double> constants_;
};

// Second-version records by the second-version curve and its own table.
class RealityV2 : public IRealityAlgorithm {
public:
    static const RealityV2& Instance();
    bool Accept(const Model::SongRecord& record) const override;
    double GetRecordRating(const Model::SongRecord& record) const override;
    RealitySource Algorithm() const override { return RealitySource::V2; }
    // The curve itself for a constant c and score s.
    static double Rating(double c, std::int64_t s);
    const RealityV2ChartRepository& Repository() const { return repository_; }

private:
    RealityV2ChartRepository repository_;
};

// Second-version records that reached the top, rated as current top results.
class RealityV2Migration : public IRealityAlgorithm {
public:
    static const RealityV2Migration& Instance();
    bool Accept(const Model::SongRecord& record) const override;
    double GetRecordRating(const Model::SongRecord& record) const override;
    RealitySource Algorithm() const override { return RealitySource::V2Migration; }
};

// Current-version records by the current curve and the catalogue constant.
class RealityV3 : public IRealityAlgorithm {
public:
    static const RealityV3& Instance();
    bool Accept(const Model::SongRecord& record) const override;
    double GetRecordRating(const Model::SongRecord& record) const override;
    RealitySource Algorithm() const override { return RealitySource::V3; }
    static double Rating(double c, std::int64_t s);
};

// One rated record.
struct RealityRecord {
    std::shared_ptr<Model::SongRecord> Record;
    double Value = 0;
    RealitySource Source = RealitySource::V3;
};

struct RealityCalculator {
    static constexpr std::int64_t MAX_REALITY_SCORE_V2 = 1005000;
    static constexpr std::int64_t MAX_REALITY_SCORE_V3 = 1000000;

    // The save's Reality. overflow is always false; isB20AllV3 tells whether every counted rating
    // comes from V3 or V2Migration (true with none). A record without a chart id throws
    // std::invalid_argument.
    static double Reality(const Model::PlayerFileModel& file, bool& overflow, bool& isB20AllV3);
    static double Reality(const Model::PlayerFileModel& file);

    static std::vector<RealityRecord> CalculateV2Reality(const Model::PlayerFileModel& file);
    static std::vector<RealityRecord> CalculateV2RealityMigration(const Model::PlayerFileModel& file);
    static std::vector<RealityRecord> CalculateV3Reality(const Model::PlayerFileModel& file);
    static std::vector<RealityRecord> CalculateReality(const Model::SongRecordList& records,
                                                       const IRealityAlgorithm& algorithm);
    // The chart-ordered merge of rated lists (insertion order kept).
    struct Combined {
        std::vector<std::string> Order;
        std::unordered_map<std::string, RealityRecord> Entries;
    };
    static void MergeRealityLists(Combined& combined, const std::vector<RealityRecord>& realityList);
    // The sum of the best 20 values (list already ordered), each divided by 20, summed pairwise.
    static double CalculateTotalRealityFromSongRecordRealityList(const std::vector<RealityRecord>& list);
    // Rounds to 2 decimals, halves to even (how the rating is compared and shown).
    static double Round2(double value);
};

// Whether a record's chart is known to the catalogue and is not a mania chart.
struct BeatmapBanListRule {
    static bool Accept(const Model::SongRecord& record);
};

} // namespace Ranking
