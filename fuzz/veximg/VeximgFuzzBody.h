// One run of the Veximg reader over arbitrary bytes: the fuzz target's body, also replayed by the tests.
#pragma once

#include "native/corvik/api/CorvikImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace VeximgFuzz {

// Aborts (so that the fuzzer reports it) when a promise of the entry points does not hold.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Reads, decodes and walks whatever the bytes hold; every failure must be a clean negative status.
inline void Run(const std::uint8_t* data, std::size_t size) {
    CorvikHandle image = nullptr;
    if (CorvikImageVeximgCreate(&image, data, size) < 0) {
        Require(image == nullptr);
        return;
    }
    std::uint32_t width = 0, height = 0;
    std::uint64_t colour = 0, alpha = 0;
    Require(CorvikImageVeximgGetWidth(image, &width) == 0 && CorvikImageVeximgGetHeight(image, &height) == 0);
    Require(CorvikImageVeximgGetRgbPayloadSize(image, &colour) == 0);
    Require(CorvikImageVeximgGetTransparencyPayloadSize(image, &alpha) == 0);
    Require(width >= 1 && height >= 1 && colour >= 1 && CORVIK_VEXIMG_HEADER_SIZE + colour + alpha == size);

    const std::uint64_t rgbaSize = static_cast<std::uint64_t>(width) * height * 4;
    // Pictures of up to a megapixel are decoded in full; a larger claim still has to fail cleanly
    // with a buffer that is too small.
    if (rgbaSize <= 4u << 20) {
        std::vector<std::uint8_t> rgba(rgbaSize);
        CorvikImageVeximgDecodeToRGBA32(image, rgba.data(), rgba.size(), 1);
    } else {
        std::uint8_t small[4];
        Require(CorvikImageVeximgDecodeToRGBA32(image, small, sizeof small, 0) == CORVIK_E_BUFFER_TOO_SMALL);
    }
    for (const bool transparency : {false, true}) {
        CorvikHandle decoder = nullptr;
        const std::int64_t status = transparency ? CorvikImageVeximgEnsureAlphaDecodedCreated(image, &decoder)
                                                 : CorvikImageVeximgEnsureRGBDecodedCreated(image, &decoder);
        if (status < 0) {
            continue;
        }
        std::int32_t w = 0, h = 0;
        std::int64_t luma = 0, chroma = 0, layout = 0;
        const std::uint8_t *y = nullptr, *u = nullptr, *v = nullptr;
        Require(CorvikImageAV1DecoderGetWidth(decoder, &w) == 0 &&
                CorvikImageAV1DecoderGetHeight(decoder, &h) == 0);
        Require(w == static_cast<std::int32_t>(width) && h == static_cast<std::int32_t>(height));
        Require(CorvikImageAV1DecoderGetPixelLayout(decoder, &layout) == 0 && layout >= 0 && layout <= 3);
        Require(CorvikImageAV1DecoderGetPixelYUVStride(decoder, &luma, &chroma) == 0 && luma == w);
        Require(CorvikImageAV1DecoderGetPixelYUV(decoder, &y, &u, &v) == 0 && y != nullptr);
        // Touch the last byte of every plane: the views must be as long as their strides say.
        volatile std::uint8_t sink = y[static_cast<std::size_t>(w) * h - 1];
        if (layout != 0) {
            const std::int64_t chromaHeight = layout == 1 ? (h + 1) / 2 : h;
            Require(u != nullptr && v != nullptr && chroma >= 1);
            sink = u[chroma * chromaHeight - 1];
            sink = v[chroma * chromaHeight - 1];
        }
        (void)sink;
    }
    Require(CorvikImageVeximgDestroy(&image) == 0 && image == nullptr);
}

} // namespace VeximgFuzz
