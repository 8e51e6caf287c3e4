// Ranking::Replay records: the byte layouts of the input trace (INPUTDAT, version 2) and the
// hit-object record (HITOBJ, version 1), their writers, readers and in-memory documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ranking::Replay {

enum class InputTraceMainVersion : std::int32_t { Initial = 1, SignatureLengthChange = 2 };
enum class InputTraceSecondaryVersion : std::int32_t { Initial = 0 };

// Records above this many entries (notes, holds, inputs) are refused.
inline constexpr std::int32_t MaxRecordCount = 1 << 20;
// The longest valid uncompressed record: a trace of N entries in G ≤ N groups takes
// 32 + 8G + 17N bytes, a hit-object record of N notes and H ≤ N holds 32 + 13N + 12H.
inline constexpr std::uint64_t MaxInputTraceBytes = 32 + 25ull * MaxRecordCount;
inline constexpr std::uint64_t MaxHitObjectsBytes = 32 + 25ull * MaxRecordCount;

// Every defect of a record; truncation errors carry the end-of-data error as nested cause.
class ReplayRecordException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Running out of bytes while reading a column.
class EndOfDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TraceInputSignature {
    std::int32_t ID = 0;
    std::int32_t Index = 0;
};

struct TraceInputRecord {
    std::int8_t State = 0; // (raw device state << 4) | input status
    std::int64_t Watch = 0;
    double RawTime = 0;
    std::int16_t PositionX = 0; // design coordinate × 4
    std::int16_t PositionY = 0;
};

struct TraceInputDocument {
    InputTraceMainVersion Version = InputTraceMainVersion::SignatureLengthChange;
    std::int64_t ClockFrequency = 0;
    std::int32_t RecordsCount = 0;
    std::int32_t FingersCount = 0;
    std::vector<TraceInputSignature> Signatures;
    std::vector<TraceInputRecord> Records;
};

struct HitObject {
    std::int32_t ID = 0;
    std::int32_t JudgeSerialStart = 0;
    std::int32_t JudgeSerialEnd = 0;
    float JudgeBias = 0;
    float LongNoteLeaveTime = 0;
    std::uint8_t JudgeLevel = 0; // statistic judge level byte
};

struct HitObjectDocument {
    std::int32_t Version = 1;
    std::int32_t NoteCount = 0;
    std::int32_t LongNoteCount = 0;
    std::vector<HitObject> HitObjects;
};

// One traced input as the writer takes it.
struct TraceEntry {
    std::uint8_t RawState = 0; // touch phase or key state (high nibble)
    std::uint8_t Status = 0;   // input status (low nibble)
    std::int64_t Watch = 0;
    float RawTime = 0;
    std::int32_t Signature = 0;
    float PositionX = 0;
    float PositionY = 0;
};

struct ReplayRecords {
    // The uncompressed input trace (version 2); sorts entries in place by (signature, Watch).
    // A coordinate whose quadrupled rounded value leaves the int16 range throws (RoundToInt16).
    static std::vector<std::uint8_t> WriteInputTrace(std::vector<TraceEntry>& entries, std::int64_t clockFrequency);
    // Decoders of the uncompressed forms; any defect throws ReplayRecordException with a fixed
    // English message.
    static TraceInputDocument DecodeInputTrace(std::span<const std::uint8_t> data);
    static HitObjectDocument DecodeHitObjects(std::span<const std::uint8_t> data);
    // The statistic byte of a judge level (0 Miss … 4 Exact) and bias; std::out_of_range otherwise.
    static std::uint8_t StatisticJudgeLevel(std::int32_t level, float bias);
};

} // namespace Ranking::Replay
