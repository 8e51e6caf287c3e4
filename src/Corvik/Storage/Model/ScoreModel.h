// Corvik::Storage::Model::ScoreModel: one play record of the score database.
#pragma once

#include "src/Common/Util/DateTime.h"
#include "src/Corvik/Storage/Model/Native/NativeScoreModel.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvik::Storage::Model {

// One finished play as the score table keeps it. The store assigns ID on insert; the three
// times are kept to the second in UTC.
struct ScoreModel {
    std::int64_t ID = 0;
    std::string Username;
    std::string UserID;
    std::string ChartID;
    std::string ChartHash;
    std::string ChartEnv;
    std::string GameVersion;
    std::string Modifiers;
    std::string Grade;
    std::int32_t Score = 0;
    double ScoreAccuracy = 0;
    std::int32_t ScoreExactCount = 0;
    std::int32_t ScorePerfectCount = 0;
    std::int32_t ScoreGreatCount = 0;
    std::int32_t ScoreGoodCount = 0;
    std::int32_t ScoreBadCount = 0;
    std::int32_t ScoreMissCount = 0;
    std::int32_t ScoreFractureExactCount = 0;
    std::int32_t ScoreFractureMissCount = 0;
    Common::Util::DateTimeOffset PlayedAt = Common::Util::DateTimeOffset::Now();
    Common::Util::DateTimeOffset CreatedAt = Common::Util::DateTimeOffset::Now();
    Common::Util::DateTimeOffset UpdatedAt = Common::Util::DateTimeOffset::Now();
    std::string InputData;
    std::string ExtraInfo;
    std::string OnlineID;

    ScoreModel() = default;
    // The defaults, then Read(native).
    explicit ScoreModel(const Native::NativeScoreModel& native);

    // A new owning native record with every field set, in field order.
    std::unique_ptr<Native::NativeScoreModel> ToNativeScoreModel() const;
    // Every field from the record, in field order.
    void Read(const Native::NativeScoreModel& native);
};

// The JSON record written beside a replay: the snake_case names of the score table ("id",
// "chart_id", "score_accuracy", "played_at"...), the times as ISO 8601 with their offset
// ("2024-03-01T08:05:09.5+08:00"; "Z" is read as +00:00). Missing members keep their defaults;
// a time of another form throws FormatException.
void to_json(nlohmann::json& json, const ScoreModel& score);
// The same record with its members in the record's own order (the replay's metadata).
void to_json(nlohmann::ordered_json& json, const ScoreModel& score);
void from_json(const nlohmann::json& json, ScoreModel& score);

// Conversions of native lists.
struct ModelExtension {
    // The records of the list in its order; the elements are borrowed, the list stays the caller's.
    static std::vector<ScoreModel> ToManagedList(const Native::NativeScoreList& list);
};

} // namespace Corvik::Storage::Model
