// Engine::PixelImage: an RGBA picture in memory, and its PNG reading and writing.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// An allocator whose value-less construct leaves the memory as allocated, for pixel buffers that
// are about to be written whole: growing a vector by n costs no pass that zeroes n elements.
// Only for implicit-lifetime types (aggregates such as Color32).
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U> void construct(U*) noexcept {}
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Pixels whose growth is not zero-filled (resize leaves new pixels unset; assign and the fill
// constructor still set them).
using PixelVector = std::vector<Color32, UninitializedAllocator<Color32>>;

inline bool operator==(const PixelVector& a, const std::vector<Color32>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Raised when bytes are not a picture we can read, or a picture cannot be written.
class ImageCodecException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Width × height RGBA pixels, row 0 at the bottom (the texture convention), rows packed.
struct PixelImage {
    int width = 0;
    int height = 0;
    PixelVector pixels;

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

    // Decodes PNG bytes (any PNG colour type, 8 or 16 bits, expanded to RGBA; interlaced too),
    // row by row into a buffer that is not cleared first. Throws ImageCodecException, also for a
    // picture above the source's budget and for one whose stated size the bytes cannot hold
    // (deflate packs at most 1032 bytes into one), before any memory of the picture's size is
    // taken, and for a file cut short or damaged anywhere before its last row.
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
