// Zstandard compression of byte arrays into standard frames that state their content size.
#include "native/corvik/api/CorvikCompressing.h"
#include "native/corvik/core/Boundary.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstring>

using namespace Corvik::Native;

namespace {

// Compresses byte arrays into Zstandard frames, restores them, and computes the output size a
// caller must provide. The entry points run their work in Guard, where a failed check throws and
// comes back as a negative status. Before decompressing, ContentSize walks the frame headers, so
// the limit and the output size are checked before any content is decoded. A caller asks for the
// target size first, then decompresses into a buffer at least that large. When compressing or
// decompressing fails, the output buffer carries the error text instead of data.
void CheckAlgorithm(int32_t algorithm) {
    if (algorithm != CORVIK_COMPRESSING_ZSTD) {
        Fail(CORVIK_E_NOT_SUPPORTED, "unknown compression algorithm " + std::to_string(algorithm));
    }
}

// A null pointer is accepted with size 0, so an empty array needs no dummy address.
void CheckBuffer(const uint8_t* data, uint64_t size, const char* what) {
    if (data == nullptr && size != 0) {
        Fail(CORVIK_E_INVALID_ARGUMENT, std::string("null ") + what + " with a non-zero size");
    }
}

// The total content size of every frame in input, refusing frames that do not state it and
// totals above the limit.
uint64_t ContentSize(const uint8_t* input, uint64_t inputSize) {
    // Without this check the loop below would not run and the result would be 0, the same answer
    // as for a frame with empty content.
    if (inputSize == 0) {
        Fail(CORVIK_E_COMPRESSION, "no compressed data");
    }
    uint64_t total = 0;
    uint64_t offset = 0;
    // Input may hold several frames back to back, and their sizes add up: frames stating 10 and 20
    // bytes give 30. A skippable frame counts as 0.
    while (offset < inputSize) {
        const uint8_t* frame = input + offset;
        const size_t left = inputSize - offset;
        const unsigned long long size = ZSTD_getFrameContentSize(frame, left);
        // Both special results are huge unsigned values, so they are tested before the limit
        // check, which would otherwise report a broken frame as an oversized one.
        if (size == ZSTD_CONTENTSIZE_ERROR) {
            Fail(CORVIK_E_COMPRESSION, "not a Zstandard frame at byte " + std::to_string(offset));
        }
        if (size == ZSTD_CONTENTSIZE_UNKNOWN) {
            Fail(CORVIK_E_LIMIT_EXCEEDED, "Zstandard frame without a content size");
        }
        // Subtracting keeps the sum from wrapping. As total never passes the limit, the difference
        // cannot go below zero: with a limit of 100 and a total of 70, a frame of 30 passes and
        // one of 31 is refused.
        if (size > CORVIK_COMPRESSING_MAX_DECOMPRESSED_SIZE - total) {
            Fail(CORVIK_E_LIMIT_EXCEEDED, "decompressed size above the limit of " +
                                              std::to_string(CORVIK_COMPRESSING_MAX_DECOMPRESSED_SIZE) +
                                              " bytes");
        }
        total += size;
        // Finds the end of the frame from its block headers without decoding it; a frame cut short
        // gives an error here.
        const size_t frameSize = ZSTD_findFrameCompressedSize(frame, left);
        if (ZSTD_isError(frameSize)) {
            Fail(CORVIK_E_COMPRESSION,
                 std::string("damaged Zstandard frame: ") + ZSTD_getErrorName(frameSize));
        }
        offset += frameSize;
    }
    return total;
}

// Leaves the failure text of the last Guard in output, as far as it fits, padded with 0 bytes.
int64_t WithErrorText(int64_t status, uint8_t* output, uint64_t outputSize) {
    if (status < 0 && output != nullptr && outputSize > 0) {
        const std::string& text = LastError();
        // One byte is kept for the terminator: a 25-byte text in a 10-byte output leaves 9 bytes
        // of text and one 0.
        const size_t n = std::min<uint64_t>(text.size(), outputSize - 1);
        std::memcpy(output, text.data(), n);
        std::memset(output + n, 0, outputSize - n);
    }
    return status;
}

} // namespace

int64_t CorvikCompressingCompress(int32_t algorithm, const uint8_t* input, uint64_t inputSize,
                                  uint8_t* output, uint64_t outputSize, int32_t compressionLevel) {
    const int64_t status = Guard([&]() -> int64_t {
        CheckAlgorithm(algorithm);
        CheckBuffer(input, inputSize, "input");
        CheckBuffer(output, outputSize, "output");
        // Levels outside the library's range are moved to the nearest end instead of failing.
        // Level 0 stays 0, which zstd takes as its default level.
        const int level = std::clamp(compressionLevel, ZSTD_minCLevel(), ZSTD_maxCLevel());
        // The context is freed on leaving the body, also when a later Fail throws.
        std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
        if (!context) {
            Fail(CORVIK_E_OUT_OF_MEMORY, "compression context");
        }
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level);
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
        // ContentSize refuses frames that do not state their size, so Decompress depends on this
        // flag.
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_contentSizeFlag, 1);
        const size_t written = ZSTD_compress2(context.get(), output, outputSize, input, inputSize);
        if (ZSTD_isError(written)) {
            // A too small output gets its own status, so the caller can tell that a larger buffer
            // would help.
            const auto code = ZSTD_getErrorCode(written);
            Fail(code == ZSTD_error_dstSize_tooSmall ? CORVIK_E_BUFFER_TOO_SMALL : CORVIK_E_COMPRESSION,
                 std::string("compression failed: ") + ZSTD_getErrorName(written));
        }
        return static_cast<int64_t>(written);
    });
    // Runs after Guard, which has by then stored the failure text that is copied here.
    return WithErrorText(status, output, outputSize);
}

int64_t CorvikCompressingDecompress(int32_t algorithm, const uint8_t* input, uint64_t inputSize,
                                    uint8_t* output, uint64_t outputSize) {
    const int64_t status = Guard([&]() -> int64_t {
        CheckAlgorithm(algorithm);
        CheckBuffer(input, inputSize, "input");
        CheckBuffer(output, outputSize, "output");
        const uint64_t expected = ContentSize(input, inputSize);
        if (expected > outputSize) {
            Fail(CORVIK_E_BUFFER_TOO_SMALL, "output of " + std::to_string(outputSize) + " bytes, " +
                                                std::to_string(expected) + " needed");
        }
        const size_t written = ZSTD_decompress(output, outputSize, input, inputSize);
        if (ZSTD_isError(written)) {
            Fail(CORVIK_E_COMPRESSION, std::string("decompression failed: ") + ZSTD_getErrorName(written));
        }
        // The headers only promise a size; this compares the promise with the bytes really
        // produced.
        if (written != expected) {
            Fail(CORVIK_E_COMPRESSION, "frame content differs from its stated size");
        }
        return static_cast<int64_t>(written);
    });
    return WithErrorText(status, output, outputSize);
}

// Scans headers only, so content damage can still surface later in Decompress. With no output
// buffer to fill, the error text is read through CorvikGetLastError.
int64_t CorvikCompressingDecompressGetTargetBufferSize(int32_t algorithm, const uint8_t* input,
                                                       uint64_t inputSize) {
    return Guard([&]() -> int64_t {
        CheckAlgorithm(algorithm);
        CheckBuffer(input, inputSize, "input");
        return static_cast<int64_t>(ContentSize(input, inputSize));
    });
}
