// Integration::Cirrova models: JSON reading and writing. Missing or null members keep their
// defaults, so an answer with fewer fields still reads.
#include "src/Integration/CirrovaModels.h"
#include "src/Integration/CirrovaTransport.h"

#include <exception>
#include <mutex>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace Integration {

namespace {

// Strings, records and lists: a missing member or JSON null keeps the default (absent).
template <typename T> void Take(const nlohmann::json& json, const char* name, T& into) {
    const auto found = json.find(name);
    if (found != json.end() && !found->is_null()) found->get_to(into);
}
void Take(const nlohmann::json& json, const char* name, std::optional<std::string>& into) {
    const auto found = json.find(name);
    if (found != json.end() && !found->is_null()) into = found->get<std::string>();
}

// Numbers, flags and dates: missing keeps the default, JSON null is a read error (the JSON
// reader's own errors, as for any other member of the wrong type).
const nlohmann::json* Present(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end()) return nullptr;
    if (found->is_null()) throw nlohmann::json::type_error::create(302, std::string("The member \"") + name + "\" is null", nullptr);
    return &*found;
}
void Take(const nlohmann::json& json, const char* name, std::int32_t& into) {
    const nlohmann::json* value = Present(json, name);
    if (!value) return;
    if (!value->is_number_integer())
        throw nlohmann::json::type_error::create(302, std::string("The member \"") + name + "\" is not a whole number", nullptr);
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw nlohmann::json::out_of_range::create(406, std::string("The member \"") + name + "\" is out of the 32-bit range", nullptr);
        into = static_cast<std::int32_t>(number);
        return;
    }
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        throw nlohmann::json::out_of_range::create(406, std::string("The member \"") + name + "\" is out of the 32-bit range", nullptr);
    into = static_cast<std::int32_t>(number);
}
void Take(const nlohmann::json& json, const char* name, double& into) {
    const nlohmann::json* value = Present(json, name);
    if (!value) return;
    if (!value->is_number())
        throw nlohmann::json::type_error::create(302, std::string("The member \"") + name + "\" is not a number", nullptr);
    into = value->get<double>();
}
// A date member (kept as its text): null is a read error, like the other value types.
void TakeDate(const nlohmann::json& json, const char* name, std::string& into) {
    const nlohmann::json* value = Present(json, name);
    if (!value) return;
    into = value->get<std::string>();
}

// The visitor of the shared score fields: played_at is a date.
struct ScoreReader {
    const nlohmann::json& json;
    template <typename T> void operator()(const char* name, T& field) const {
        if constexpr (std::is_same_v<T, std::string>) {
            if (std::string_view(name) == "played_at") {
                TakeDate(json, name, field);
                return;
            }
        }
        Take(json, name, field);
    }
};

// The fields an online score and an upload share, with their JSON names.
template <typename J, typename S> void ScoreFields(J&& visit, S& s) {
    visit("chart_id", s.ChartId);
    visit("chart_hash", s.ChartHash);
    visit("chart_env", s.ChartEnv);
    visit("game_version", s.GameVersion);
    visit("modifiers", s.Modifiers);
    visit("grade", s.Grade);
    visit("score", s.Score);
    visit("score_accuracy", s.ScoreAccuracy);
    visit("score_exact_count", s.ScoreExactCount);
    visit("score_perfect_count", s.ScorePerfectCount);
    visit("score_great_count", s.ScoreGreatCount);
    visit("score_good_count", s.ScoreGoodCount);
    visit("score_bad_count", s.ScoreBadCount);
    visit("score_miss_count", s.ScoreMissCount);
    visit("score_fracture_exact_count", s.ScoreFractureExactCount);
    visit("score_fracture_miss_count", s.ScoreFractureMissCount);
    visit("played_at", s.PlayedAt);
    visit("extra_info", s.ExtraInfo);
}

} // namespace

void from_json(const nlohmann::json& json, ScoreResponseModel& s) {
    ScoreFields(ScoreReader{json}, s);
    Take(json, "score_id", s.ScoreId);
    Take(json, "user_id", s.UserID);
    Take(json, "nickname", s.Nickname);
    Take(json, "username", s.Username);
    Take(json, "replay_id", s.ReplayId);
}

void to_json(nlohmann::json& json, const ScoreResponseModel& s) {
    json = nlohmann::json::object();
    auto write = [&](const char* name, const auto& field) { json[name] = field; };
    ScoreFields(write, s);
    json["score_id"] = s.ScoreId;
    json["user_id"] = s.UserID;
    json["nickname"] = s.Nickname;
    json["username"] = s.Username;
    if (s.ReplayId) json["replay_id"] = *s.ReplayId;
}

void from_json(const nlohmann::json& json, LeaderBoardInfoResp& value) {
    Take(json, "data", value.Data);
    const auto me = json.find("me");
    if (me != json.end() && me->is_object()) {
        LeaderBoardInfoRespMe mine;
        Take(*me, "score", mine.Score);
        Take(*me, "ranking", mine.Ranking);
        value.Me = mine;
    }
}

void to_json(nlohmann::json& json, const UploadScoreRequest& s) {
    json = nlohmann::json::object();
    auto write = [&](const char* name, const auto& field) { json[name] = field; };
    ScoreFields(write, s);
    json["replay"] = s.Replay;
    json["device_info_hash"] = s.DeviceInfoHash;
}

void from_json(const nlohmann::json& json, UploadScoreRequest& s) {
    ScoreFields(ScoreReader{json}, s);
    Take(json, "replay", s.Replay);
    Take(json, "device_info_hash", s.DeviceInfoHash);
}

nlohmann::ordered_json ToWire(const UploadScoreRequest& s) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    auto write = [&](const char* name, const auto& field) { json[name] = field; };
    ScoreFields(write, s);
    json["replay"] = s.Replay;
    json["device_info_hash"] = s.DeviceInfoHash;
    return json;
}

std::string SerializeReplayVisibility(ReplayVisibility value) {
    switch (value) {
    case ReplayVisibility::Public: return "public";
    case ReplayVisibility::Private: return "private";
    }
    throw std::out_of_range("self");
}

ReplayVisibility DeserializeReplayVisibility(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "public") return ReplayVisibility::Public;
    if (lower == "private") return ReplayVisibility::Private;
    throw std::invalid_argument("Unknown replay visibility value: " + text);
}

void from_json(const nlohmann::json& json, GetSaveInfoResponse& value) {
    Take(json, "meta", value.Meta);
    TakeDate(json, "updated_at", value.UpdatedAt);
}

void from_json(const nlohmann::json& json, CommonResult& value) {
    Take(json, "code", value.Code);
    Take(json, "message", value.Message);
}

void from_json(const nlohmann::json& json, DownloadSaveResponse& value) { Take(json, "file_url", value.FileUrl); }

void from_json(const nlohmann::json& json, UploadScoreResponse& value) { Take(json, "id", value.Id); }

void from_json(const nlohmann::json& json, ReplayInfoResponse& value) { Take(json, "file_url", value.FileUrl); }

void from_json(const nlohmann::json& json, UserResponse& value) {
    Take(json, "uid", value.Uid);
    Take(json, "zone", value.Zone);
    Take(json, "nickname", value.Nickname);
    Take(json, "username", value.Username);
    Take(json, "replay_visibility", value.ReplayVisibility);
    // The counters are optional: an account without them reads as none left.
    const auto stamina = json.find("stamina");
    if (stamina != json.end() && stamina->is_object())
        if (const auto echo = stamina->find("bias_echo"); echo != stamina->end() && echo->is_object()) {
            Take(*echo, "current", value.Stamina.BiasEcho.Current);
            Take(*echo, "max", value.Stamina.BiasEcho.Max);
            Take(*echo, "full_recover_at", value.Stamina.BiasEcho.FullRecoverAt);
        }
}

std::string PlayerFileDescription::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["m_count"] = MCount;
    json["ss_count"] = SSCount;
    json["s_count"] = SCount;
    json["a_count"] = ACount;
    json["b_count"] = BCount;
    json["c_count"] = CCount;
    json["f_count"] = FCount;
    json["rr_count"] = RrCount;
    json["ap_count"] = APCount;
    json["fc_count"] = FcCount;
    json["complete_count"] = CompleteCount;
    json["date"] = Date;
    json["hash"] = Hash;
    json["installation_id"] = InstallationID ? nlohmann::ordered_json(*InstallationID) : nlohmann::ordered_json(nullptr);
    json["reality_value"] = RealityValue;
    return json.dump();
}

void from_json(const nlohmann::json& json, PlayerFileDescription& value) {
    Take(json, "m_count", value.MCount);
    Take(json, "ss_count", value.SSCount);
    Take(json, "s_count", value.SCount);
    Take(json, "a_count", value.ACount);
    Take(json, "b_count", value.BCount);
    Take(json, "c_count", value.CCount);
    Take(json, "f_count", value.FCount);
    Take(json, "rr_count", value.RrCount);
    Take(json, "ap_count", value.APCount);
    Take(json, "fc_count", value.FcCount);
    Take(json, "complete_count", value.CompleteCount);
    TakeDate(json, "date", value.Date);
    Take(json, "hash", value.Hash);
    Take(json, "installation_id", value.InstallationID);
    Take(json, "reality_value", value.RealityValue);
}

struct GetSaveInfoResponse::MetaOnce {
    std::once_flag once;
    std::optional<PlayerFileDescription> value;
    std::exception_ptr error;
};

std::shared_ptr<GetSaveInfoResponse::MetaOnce> GetSaveInfoResponse::MakeMetaOnce() { return std::make_shared<MetaOnce>(); }

PlayerFileDescription GetSaveInfoResponse::GetMeta() const {
    MetaOnce& state = *meta_;
    std::call_once(state.once, [&] {
        try {
            if (Meta.empty()) throw NullReferenceException("");
            const nlohmann::json parsed = nlohmann::json::parse(Meta);
            if (parsed.is_null()) throw NullReferenceException("");
            state.value = parsed.get<PlayerFileDescription>();
        } catch (...) {
            state.error = std::current_exception();
        }
    });
    if (state.error) std::rethrow_exception(state.error);
    return *state.value;
}

} // namespace Integration
