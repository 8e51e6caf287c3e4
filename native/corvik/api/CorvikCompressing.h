// libCorvik entry points of byte compression (algorithm 1: Zstandard frames).
#pragma once

#include "native/corvik/api/CorvikBase.h"

#define CORVIK_COMPRESSING_ZSTD 1
// Largest decompressed size the library accepts (frames come from replays and story scripts).
#define CORVIK_COMPRESSING_MAX_DECOMPRESSED_SIZE (256ull * 1024 * 1024)

// Compresses into output; answers the compressed length. On failure output holds the error text.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikCompressingCompress(int32_t algorithm, const uint8_t* input,
                                                             uint64_t inputSize, uint8_t* output,
                                                             uint64_t outputSize, int32_t compressionLevel);
// Decompresses into output; answers the decompressed length. On failure output holds the error text.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikCompressingDecompress(int32_t algorithm, const uint8_t* input,
                                                               uint64_t inputSize, uint8_t* output,
                                                               uint64_t outputSize);
// The decompressed size stated by the frame headers; frames without a size or above the limit are refused.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikCompressingDecompressGetTargetBufferSize(int32_t algorithm,
                                                                                  const uint8_t* input,
                                                                                  uint64_t inputSize);
