// Integration::Cirrova models: the requests and answers of the score, leaderboard and replay
// endpoints of the online service, with their JSON names.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

// One online score record (the service's rows of a leaderboard, or one shared score).
struct ScoreResponseModel {
    std::string ChartId;
    std::string ChartHash;
    std::string ChartEnv;
    std::string GameVersion;
    std::vector<std::string> Modifiers;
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
    std::string PlayedAt; // ISO 8601 with its offset, as the service sends it
    std::string ExtraInfo;
    std::string ScoreId;
    std::string UserID;
    std::string Nickname;
    std::string Username;
    std::optional<std::string> ReplayId;
};

struct LeaderBoardInfoRespMe {
    ScoreResponseModel Score;
    std::int32_t Ranking = 0;
};

struct LeaderBoardInfoResp {
    std::vector<ScoreResponseModel> Data;
    std::optional<LeaderBoardInfoRespMe> Me;
    // Me is present and its Ranking is above 0.
    bool IsMyselfEntryExist() const { return Me && Me->Ranking > 0; }
};

struct UploadScoreRequest {
    std::string ChartId;
    std::string ChartHash;
    std::string ChartEnv;
    std::string GameVersion;
    std::vector<std::string> Modifiers;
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
    std::string PlayedAt;
    std::string ExtraInfo;
    std::string Replay; // the replay file, Base64
    std::string DeviceInfoHash;
};

struct UploadScoreResponse {
    std::string Id; // the online score id
};

// The signed-in account.
// A stamina counter of the account: plays left of the most, and when it is full again (the
// service's ISO 8601 text).
struct StaminaModel {
    std::int32_t Current = 0;
    std::int32_t Max = 0;
    std::string FullRecoverAt;
};
struct UserResponseStamina {
    StaminaModel BiasEcho; // the play-count redeem's plays
};

struct UserResponse {
    std::string Uid;
    std::string Zone;
    std::string Nickname;
    std::string Username;
    std::string ReplayVisibility; // "public" / "private", any case
    UserResponseStamina Stamina;
};

// Names the replay file of an online score.
struct ReplayInfoResponse {
    std::string FileUrl;
};

// Who may watch the player's replays.
enum class ReplayVisibility { Public = 0, Private = 1 };
// "public" / "private"; any other value throws std::out_of_range naming "self".
std::string SerializeReplayVisibility(ReplayVisibility value);
// Case-blind "public" / "private"; other texts throw std::invalid_argument
// "Unknown replay visibility value: <text>".
ReplayVisibility DeserializeReplayVisibility(const std::string& text);

// The plain result of user and garden updates {code, message}.
struct CommonResult {
    std::int32_t Code = 0;
    std::string Message;
};

// The summary a cloud save travels with: grade and status counts over all charts, the save's
// last change, its Reality and a hash of the exact save on this installation. Written compact,
// members in this order, nothing left out ("installation_id" is null: the client never fills it).
struct PlayerFileDescription {
    std::int32_t MCount = 0, SSCount = 0, SCount = 0, ACount = 0, BCount = 0, CCount = 0, FCount = 0;
    std::int32_t RrCount = 0, APCount = 0, FcCount = 0, CompleteCount = 0;
    std::string Date; // ISO 8601 with its offset
    std::string Hash; // 40 lower-case hexadecimal digits
    std::optional<std::string> InstallationID;
    double RealityValue = 0;
    std::string ToJson() const;
};
void from_json(const nlohmann::json& json, PlayerFileDescription& value);

// The cloud save's summary as the service keeps it.
struct GetSaveInfoResponse {
    std::string Meta;      // JSON text of the save description; empty when the answer had none
    std::string UpdatedAt; // ISO 8601 with offset
    // "meta" read as a description, once: the first outcome (value or error) is repeated by every
    // later call, from any thread. A missing or null "meta" fails with NullReferenceException, a
    // text that is no description with the JSON reader's error.
    PlayerFileDescription GetMeta() const;

private:
    struct MetaOnce;
    std::shared_ptr<MetaOnce> meta_ = MakeMetaOnce();
    static std::shared_ptr<MetaOnce> MakeMetaOnce();
};
// Names a file to fetch (the cloud save).
struct DownloadSaveResponse {
    std::string FileUrl;
};

// The request bodies as the service reads them: compact, members in the service's order, every
// member written.
nlohmann::ordered_json ToWire(const UploadScoreRequest& value);

void from_json(const nlohmann::json& json, ScoreResponseModel& value);
void from_json(const nlohmann::json& json, GetSaveInfoResponse& value);
void from_json(const nlohmann::json& json, CommonResult& value);
void from_json(const nlohmann::json& json, DownloadSaveResponse& value);
void to_json(nlohmann::json& json, const ScoreResponseModel& value);
void from_json(const nlohmann::json& json, LeaderBoardInfoResp& value);
void to_json(nlohmann::json& json, const UploadScoreRequest& value);
void from_json(const nlohmann::json& json, UploadScoreRequest& value);
void from_json(const nlohmann::json& json, UploadScoreResponse& value);
void from_json(const nlohmann::json& json, ReplayInfoResponse& value);
void from_json(const nlohmann::json& json, UserResponse& value);

} // namespace Integration
