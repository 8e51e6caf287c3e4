// The body shared by the score record fuzzer and its replay test: any bytes as the JSON record
// written beside a replay. A record is refused with an exception the game catches (the JSON
// reader's, FormatException for a time of another form) or read into a score whose own writing
// reads back to the same text.
#pragma once

#include "src/Ranking/Replay/ReplayFiles.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace ScoreMetaFuzz {

// False (a finding) when a read record does not survive its own writer.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    Ranking::Replay::ReplayModel replay;
    replay.Meta.assign(data, data + size);
    Corvik::Storage::Model::ScoreModel score;
    try {
        score = replay.ParseMeta();
    } catch (const std::exception&) {
        return true;
    }
    try {
        replay.SetMeta(score);
        const std::vector<std::uint8_t> written = replay.Meta;
        replay.SetMeta(replay.ParseMeta());
        if (replay.Meta != written)
            return false;
        // The score table's own form reads back to the same record.
        const auto again = nlohmann::json(nlohmann::json(score)).get<Corvik::Storage::Model::ScoreModel>();
        replay.SetMeta(again);
        return replay.Meta == written;
    } catch (...) {
        return false;
    }
}

} // namespace ScoreMetaFuzz
