// Ranking::Replay::ReplayUtil: bounded decompression of the replay records.
#include "src/Ranking/Replay/ReplayUtil.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <optional>
#include <string>

namespace Ranking::Replay {

using Corvik::Compressing::CorvikCompressing;

// Turns replay records into compressed frames and compressed frames back into decoded documents.
// Both parsers go through Decompress with the size limit of their own record kind and then hand
// the bytes to ReplayRecords, so the limit is applied before a decoder sees any data. No state is
// kept between calls, and a frame refused here surfaces as ReplayRecordException.
std::vector<std::uint8_t> ReplayUtil::Compress(const std::vector<std::uint8_t>& record) {
    return CorvikCompressing::Compress(record, CompressionLevel);
}

namespace {

// The content size the header of the first Zstandard frame states, when it states one.
std::optional<std::uint64_t> StatedContentSize(const std::vector<std::uint8_t>& frame) {
    // Four magic bytes and the descriptor byte are read, so a shorter or foreign input states no
    // size.
    if (frame.size() < 5 || frame[0] != 0x28 || frame[1] != 0xB5 || frame[2] != 0x2F || frame[3] != 0xFD)
        return std::nullopt;
    const std::uint8_t descriptor = frame[4];
    const unsigned sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor & 0x20) != 0;
    static constexpr std::size_t kDictionaryBytes[] = {0, 1, 2, 4};
    static constexpr std::size_t kSizeBytes[] = {0, 2, 4, 8};
    const std::size_t sizeBytes = sizeFlag == 0 ? (singleSegment ? 1 : 0) : kSizeBytes[sizeFlag];
    if (sizeBytes == 0) return std::nullopt;
    // The size follows an optional window byte, absent in a single-segment frame, and the
    // dictionary ID. Descriptor 0x60 means size flag 1, single segment and no dictionary: two size
    // bytes at offset 5.
    const std::size_t at = 5 + (singleSegment ? 0 : 1) + kDictionaryBytes[descriptor & 3];
    if (frame.size() < at + sizeBytes) return std::nullopt;
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < sizeBytes; ++i) size |= static_cast<std::uint64_t>(frame[at + i]) << (8 * i);
    // The two-byte form stores the size less 256: bytes 0x10 0x00 give 16 + 256 = 272.
    return sizeBytes == 2 ? size + 256 : size;
}

std::string ClaimsTooMuch(std::uint64_t size) {
    return "Replay record claims " + std::to_string(size) + " bytes, more than any valid record.";
}

} // namespace

std::vector<std::uint8_t> ReplayUtil::Decompress(const std::vector<std::uint8_t>& frame, std::uint64_t maxBytes) {
    const std::int64_t size = Corvik::Binding::BindingC::CompressingDecompressGetTargetBufferSize(
        CorvikCompressing::Algorithm, frame.empty() ? nullptr : frame.data(), frame.size());
    // A header stating more than a record may hold is refused for its size, also when the
    // decompressor refused it first for being above its own limit.
    if (const auto stated = StatedContentSize(frame); size < 0 && stated && *stated > maxBytes)
        throw ReplayRecordException(ClaimsTooMuch(*stated));
    // Has to precede the cast below, which would turn a negative code into a huge size.
    if (size < 0)
        throw ReplayRecordException("Replay record is not a compressed frame with a known size (code " +
                                    std::to_string(size) + ").");
    if (static_cast<std::uint64_t>(size) > maxBytes)
        throw ReplayRecordException(ClaimsTooMuch(static_cast<std::uint64_t>(size)));
    return CorvikCompressing::Decompress(frame);
}

TraceInputDocument ReplayUtil::ParseInputTraceRecord(const std::vector<std::uint8_t>& compressed) {
    const auto data = Decompress(compressed, MaxInputTraceBytes);
    return ReplayRecords::DecodeInputTrace(data);
}

HitObjectDocument ReplayUtil::ParseHitObjectsRecord(const std::vector<std::uint8_t>& compressed) {
    const auto data = Decompress(compressed, MaxHitObjectsBytes);
    return ReplayRecords::DecodeHitObjects(data);
}

} // namespace Ranking::Replay
