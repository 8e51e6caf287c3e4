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

    // Decodes PNG bytes (any PNG colour type, 8 or 16 bits, expanded to RGBA). Throws ImageCodecException.
    static PixelImage DecodePng(std::span<const std::uint8_t> bytes);
    // Reads and decodes a PNG file. Throws ImageCodecException (also for a file that cannot be read).
    static PixelImage ReadPng(const std::filesystem::path& file);
    // Encodes as an RGBA PNG, top row first as PNG stores it.
    std::vector<std::uint8_t> EncodePng() const;
    // Writes a PNG file, creating missing parent folders; written to a temporary name and renamed,
    // so a reader never sees half a file. Throws ImageCodecException.
    void WritePng(const std::filesystem::path& file) const;
};

} // namespace Engine
