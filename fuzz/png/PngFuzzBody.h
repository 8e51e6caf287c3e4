// One run of the PNG reader over arbitrary bytes: the fuzz target's body, also replayed by the tests.
#pragma once

#include "engine/render/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace PngFuzz {

// Aborts (so that the fuzzer reports it) when a promise of the reader does not hold.
inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Decodes the bytes under both picture budgets: a picture within its budget, or a clean refusal.
// A small picture read is written and read again unchanged.
inline void Run(const std::uint8_t* data, std::size_t size) {
    using Engine::PixelImage;
    for (const auto source : {PixelImage::Source::Downloaded, PixelImage::Source::Shipped}) {
        try {
            const PixelImage image = PixelImage::DecodePng(std::span(data, size), source);
            Require(image.width >= 1 && image.height >= 1 && image.width <= PixelImage::MaxSide(source) &&
                    image.height <= PixelImage::MaxSide(source));
            Require(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height);
            Require(static_cast<std::uint64_t>(image.pixels.size()) <= PixelImage::MaxPixels(source));
            if (image.pixels.size() <= 4096) {
                const auto again = PixelImage::DecodePng(image.EncodePng(), source);
                Require(again.width == image.width && again.height == image.height && again.pixels == image.pixels);
            }
        } catch (const Engine::ImageCodecException&) {
        }
    }
}

} // namespace PngFuzz
