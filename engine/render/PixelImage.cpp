// PNG reading row by row through libpng, and writing through its simplified interface.
#include "engine/render/PixelImage.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace Engine {

// Holds RGBA pixels bottom row first and converts them to and from PNG, which stores the top row
// first. DecodePng checks the signature, has ReadHeader fetch the size and set the transforms,
// tests that size against the budget and the byte count, and only then allocates the buffer that
// ReadRows fills. An error inside libpng goes from OnPngError by longjmp back to the helper, which
// returns false, and DecodePng turns that into an ImageCodecException. WritePng encodes the whole
// picture before it creates a file.
PixelImage::PixelImage(int w, int h, Color32 fill)
    : width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void PixelImage::FlipRows() {
    // Stops at the middle: with height 5 it swaps rows 0 and 4, then 1 and 3, and leaves row 2 in
    // place.
    for (int y = 0; y < height / 2; ++y) {
        auto* a = pixels.data() + static_cast<std::size_t>(y) * width;
        auto* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * width;
        std::swap_ranges(a, a + width, b);
    }
}

namespace {

// The bytes not yet handed to libpng.
struct MemoryInput {
    const std::uint8_t* next;
    std::size_t left;
};

// libpng reports errors through longjmp: these frames hold nothing that needs a destructor.
struct PngFailure {
    char message[160];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->left)
        png_error(png, "file ends before the picture does");
    std::memcpy(out, input->next, count);
    input->next += count;
    input->left -= count;
}

void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    // libpng requires that an error handler never return, and ReadFromMemory relies on it too: its
    // copy must not run after png_error.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms giving 8-bit RGBA; false on an error.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    // Each helper arms its own setjmp, since jumping into a function that has returned is
    // undefined.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png); // palette to RGB, gray below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // colorType is the file's own type, so a palette or RGB picture with tRNS gets here too;
    // libpng adds the filler only where expansion left no alpha, so the tRNS values survive.
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    return true;
}

// Reads every row (every pass of an interlaced file) into rows stored bottom up; false on an
// error, the file cut short included.
bool ReadRows(png_structp png, png_infop info, Color32* pixels, png_uint_32 width, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Gives 7 for an interlaced file and 1 otherwise. It has to come before png_read_update_info,
    // which settles the row layout from the transforms requested so far.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // A longer row would run over its neighbour or past the buffer. This png_error lands in the
    // setjmp above, like one raised by libpng itself.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    for (int pass = 0; pass < passes; ++pass) {
        // Later passes fill in pixels that earlier ones skipped, so each pass must give libpng the
        // same row memory with its contents intact.
        for (png_uint_32 y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<png_bytep>(pixels + static_cast<std::size_t>(height - 1 - y) * width);
            png_read_row(png, row, nullptr);
        }
    }
    // Reads on through the closing IEND chunk, so a file cut off right after its last row fails
    // too.
    png_read_end(png, nullptr);
    return true;
}

// The libpng read state, freed on every path.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

PixelImage PixelImage::DecodePng(std::span<const std::uint8_t> bytes, Source source) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw ImageCodecException("not a PNG file (bad signature)");
    // Declared before state so that it is destroyed after it: png keeps a pointer to failure until
    // it is freed.
    PngFailure failure{};
    PngReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (state.png)
        state.info = png_create_info_struct(state.png);
    if (!state.png || !state.info)
        throw ImageCodecException("cannot read PNG: out of memory");
    MemoryInput input{bytes.data(), bytes.size()};
    png_set_read_fn(state.png, &input, ReadFromMemory);
    png_uint_32 w = 0, h = 0;
    if (!ReadHeader(state.png, state.info, &w, &h))
        throw ImageCodecException(fmt::format("cannot read PNG: {}", failure.message));
    const std::uint64_t width = w, height = h;
    // For Downloaded, 8192 x 2048 just fits the pixel budget, while 8192 x 4096 passes the side
    // limit and fails on area.
    if (width == 0 || height == 0 || width > static_cast<std::uint64_t>(MaxSide(source)) ||
        height > static_cast<std::uint64_t>(MaxSide(source)) || width * height > MaxPixels(source))
        throw ImageCodecException(fmt::format("PNG size {}x{} is not supported", width, height));
    // The stored rows are at least one bit a pixel and a filter byte a row, and deflate packs at
    // most 1032 bytes into one: a size the file cannot hold is a lie or a cut file.
    const std::uint64_t leastRaw = height * (1 + (width + 7) / 8);
    // For 4096 x 4096, leastRaw is 4096 * 513 = 2,101,248 bytes, so a file under 2,036 bytes is
    // refused.
    if (leastRaw > 1032 * static_cast<std::uint64_t>(bytes.size()) + 1024)
        throw ImageCodecException(
            fmt::format("PNG size {}x{} cannot be held in {} bytes", width, height, bytes.size()));
    PixelImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(width * height); // not cleared: every row is written below
    if (!ReadRows(state.png, state.info, out.pixels.data(), w, h))
        throw ImageCodecException(fmt::format("cannot decode PNG: {}", failure.message));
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
        // DecodePng does not know the file, so its message is raised again with the path in front.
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
    // The macro reads width and format, so both must be set by now. A negative stride marks the
    // buffer as bottom up: a width of 100 gives -400, and the last row in memory becomes the PNG's
    // first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // A full encode with no output buffer, just to learn the size; the second call writes the
    // bytes.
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
    // Appended to the whole path, so save.png becomes save.png.1234.tmp in the same folder, where
    // a rename can replace the target in one step. The process id keeps two processes from sharing
    // a temporary.
    temporary += fmt::format(".{}.tmp", ::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes, so that a full disk shows in the stream's state before the
        // rename.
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
