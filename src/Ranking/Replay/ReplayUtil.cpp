// Ranking::Replay::ReplayUtil: bounded decompression of the replay records.
#include "src/Ranking/Replay/ReplayUtil.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <string>

namespace Ranking::Replay {

using Corvik::Compressing::CorvikCompressing;

std::vector<std::uint8_t> ReplayUtil::Compress(const std::vector<std::uint8_t>& record) {
    return CorvikCompressing::Compress(record, CompressionLevel);
}

std::vector<std::uint8_t> ReplayUtil::Decompress(const std::vector<std::uint8_t>& frame, std::uint64_t maxBytes) {
    const std::int64_t size = Corvik::Binding::BindingC::CompressingDecompressGetTargetBufferSize(
        CorvikCompressing::Algorithm, frame.empty() ? nullptr : frame.data(), frame.size());
    if (size < 0)
        throw ReplayRecordException("Replay record is not a compressed frame with a known size (code " +
                                    std::to_string(size) + ").");
    if (static_cast<std::uint64_t>(size) > maxBytes)
        throw ReplayRecordException("Replay record claims " + std::to_string(size) +
                                    " bytes, more than any valid record.");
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
