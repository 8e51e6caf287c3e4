// Engine::PixelImage: an RGBA picture in memory, and its PNG reading and writing.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// Raised when bytes are not a picture we can read, or a picture cannot be written.
class ImageCodecException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Width × height RGBA pixels, row 0 at the bottom (the texture convention), rows packed.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, Color32 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the bottom-left corner; unchecked.
    Color32& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The same picture upside down (rows reversed).
    void FlipRows();

    // Where a picture comes from, which sets the largest one read (its picture budget).
    enum class Source {
        Shipped,    // content the game ships: up to 16384 x 16384
        Downloaded, // anything else (song bundles, files given by the player): up to 4096 x 4096
                    // pixels, no side above 8192
    };
    static constexpr int MaxSide(Source source) { return source == Source::Shipped ? 16384 : 8192; }
    static constexpr std::uint64_t MaxPixels(Source source) {
        return source == Source::Shipped ? 16384ull * 16384 : 4096ull * 4096;
    }

    // Decodes PNG bytes (any PNG colour type, 8 or 16 bits, expanded to RGBA). Throws
    // ImageCodecException, also for a picture above the source's budget and for one whose stated
    // size the bytes cannot hold (deflate packs at most 1032 bytes into one), before any memory of
    // the picture's size is taken.
    static PixelImage DecodePng(std::span<const std::uint8_t> bytes, Source source = Source::Downloaded);
    // Reads and decodes a PNG file. Throws ImageCodecException (also for a file that cannot be read).
    static PixelImage ReadPng(const std::filesystem::path& file, Source source = Source::Downloaded);
    // Encodes as an RGBA PNG, top row first as PNG stores it.
    std::vector<std::uint8_t> EncodePng() const;
    // Writes a PNG file, creating missing parent folders; written to a temporary name and renamed,
    // so a reader never sees half a file. Throws ImageCodecException.
    void WritePng(const std::filesystem::path& file) const;
};

} // namespace Engine
