// The body shared by the online service answer fuzzer and its replay test: any bytes as the JSON
// body of an answer, read as each answer the game asks for (the leaderboard, one shared score in
// its envelope or not, an upload's answer, the account, a replay's address).
#pragma once

#include "src/Integration/CirrovaModels.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace CloudFuzz {

// Reads json as T; false when it is refused (the reader's exception, which the callers catch).
template <typename T> bool Read(const nlohmann::json& json, T& out) {
    try {
        out = json.get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// False (a finding) when an answer read breaks a promise: an upload request that does not read
// back from its own writing; any other exception than the JSON reader's escapes as a finding.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    using namespace Integration;
    const nlohmann::json body = nlohmann::json::parse(data, data + size, nullptr, false);
    if (body.is_discarded())
        return true;
    LeaderBoardInfoResp board;
    if (Read(body, board)) {
        (void)board.IsMyselfEntryExist();
    }
    ScoreResponseModel score;
    const auto envelope = body.is_object() ? body.find("data") : body.end();
    (void)Read(envelope != body.end() && envelope->is_object() ? *envelope : body, score);
    UploadScoreResponse uploaded;
    (void)Read(body, uploaded);
    UserResponse user;
    (void)Read(body, user);
    ReplayInfoResponse replay;
    (void)Read(body, replay);
    UploadScoreRequest request;
    if (Read(body, request)) {
        const nlohmann::json written = request;
        UploadScoreRequest again;
        if (!Read(written, again) || nlohmann::json(again) != written)
            return false;
    }
    return true;
}

} // namespace CloudFuzz
