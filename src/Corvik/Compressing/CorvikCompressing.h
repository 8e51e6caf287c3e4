// Corvik::Compressing::CorvikCompressing: Zstandard compression of byte arrays through libCorvik.
#pragma once

#include <cstdint>
#include <vector>

namespace Corvik::Compressing {

// Compression of replay records and story scripts. Failures throw std::runtime_error with the
// status and the native side's error text.
struct CorvikCompressing {
    // The only algorithm: Zstandard.
    static constexpr std::int32_t Algorithm = 1;
    static constexpr std::uint64_t ZSTD_MAX_INPUT_SIZE = 0xFF00FF00FF00FF00ull;

    // Zstandard's worst-case compressed size of srcSize bytes; 0 for sizes it cannot take.
    static constexpr std::uint64_t ZSTD_COMPRESSBOUND(std::uint64_t srcSize) {
        if (srcSize >= ZSTD_MAX_INPUT_SIZE) {
            return 0;
        }
        return srcSize + (srcSize >> 8) + (srcSize < 131072 ? (131072 - srcSize) >> 11 : 0);
    }

    // A standard frame holding the data and its size ("fail to compress data, ...").
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& dataToCompress,
                                              std::int32_t compressionLevel);
    // The content of the frames; frames without a content size or above 256 MiB are refused
    // ("fail to decompress data, ..."). Frames of empty content give an empty array.
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& dataToDecompress);
};

} // namespace Corvik::Compressing
