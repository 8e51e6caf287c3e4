// PNG reading and writing through libpng's simplified interface.
#include "engine/render/PixelImage.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace Engine {

PixelImage::PixelImage(int w, int h, Color32 fill)
    : width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void PixelImage::FlipRows() {
    for (int y = 0; y < height / 2; ++y) {
        auto* a = pixels.data() + static_cast<std::size_t>(y) * width;
        auto* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * width;
        std::swap_ranges(a, a + width, b);
    }
}

PixelImage PixelImage::DecodePng(std::span<const std::uint8_t> bytes, Source source) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw ImageCodecException("not a PNG file (bad signature)");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageCodecException(fmt::format("cannot read PNG: {}", image.message));
    auto refuse = [&](const std::string& message) {
        png_image_free(&image);
        throw ImageCodecException(message);
    };
    const std::uint64_t width = image.width, height = image.height;
    if (width == 0 || height == 0 || width > static_cast<std::uint64_t>(MaxSide(source)) ||
        height > static_cast<std::uint64_t>(MaxSide(source)) || width * height > MaxPixels(source))
        refuse(fmt::format("PNG size {}x{} is not supported", width, height));
    // The stored rows are at least one bit a pixel and a filter byte a row, and deflate packs at
    // most 1032 bytes into one: a size the file cannot hold is a lie or a cut file.
    const std::uint64_t leastRaw = height * (1 + (width + 7) / 8);
    if (leastRaw > 1032 * static_cast<std::uint64_t>(bytes.size()) + 1024)
        refuse(fmt::format("PNG size {}x{} cannot be held in {} bytes", width, height, bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    PixelImage out(static_cast<int>(width), static_cast<int>(height));
    // A negative row stride writes the bottom row first, giving the bottom-up layout.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw ImageCodecException(fmt::format("cannot decode PNG: {}", message));
    }
    return out;
}

PixelImage PixelImage::ReadPng(const std::filesystem::path& file, Source source) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ImageCodecException(fmt::format("cannot open '{}'", file.string()));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return DecodePng(bytes, source);
    } catch (const ImageCodecException& e) {
        throw ImageCodecException(fmt::format("'{}': {}", file.string(), e.what()));
    }
}

std::vector<std::uint8_t> PixelImage::EncodePng() const {
    if (Empty())
        throw ImageCodecException("cannot write an empty picture");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), stride, nullptr))
        throw ImageCodecException(fmt::format("cannot encode PNG: {}", image.message));
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), stride, nullptr))
        throw ImageCodecException(fmt::format("cannot encode PNG: {}", image.message));
    bytes.resize(size);
    return bytes;
}

void PixelImage::WritePng(const std::filesystem::path& file) const {
    const auto bytes = EncodePng();
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    auto temporary = file;
    temporary += fmt::format(".{}.tmp", ::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            throw ImageCodecException(fmt::format("cannot write '{}'", file.string()));
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw ImageCodecException(fmt::format("cannot write '{}': {}", file.string(), ec.message()));
    }
}

} // namespace Engine
