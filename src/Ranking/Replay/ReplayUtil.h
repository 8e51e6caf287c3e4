// Ranking::Replay::ReplayUtil: the compressed replay records — Zstandard frames at level 1 that
// record their content size, decompressed only after that size is checked.
#pragma once

#include "src/Ranking/Replay/ReplayRecords.h"

#include <cstdint>
#include <vector>

namespace Ranking::Replay {

struct ReplayUtil {
    static constexpr std::int32_t CompressionLevel = 1;
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& record);
    // Decompresses a frame whose recorded content size is at most maxBytes; a frame without a
    // size, or one claiming more, is refused before anything is allocated (ReplayRecordException).
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& frame, std::uint64_t maxBytes);
    static TraceInputDocument ParseInputTraceRecord(const std::vector<std::uint8_t>& compressed);
    static HitObjectDocument ParseHitObjectsRecord(const std::vector<std::uint8_t>& compressed);
};

} // namespace Ranking::Replay
