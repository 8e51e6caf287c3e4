// Tests of PNG reading and writing, texture pixel access and sprite construction.
#include "RenderTestSupport.h"

#include "engine/content/Resources.h"
#include "engine/render/RenderContent.h"

#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <png.h>

#include <csetjmp>

namespace Engine {
namespace {

// Follows pictures from PNG bytes to textures and sprites, and also covers sprite geometry, the
// pool of temporary render textures and the loading of content by path. Decoder input comes from a
// fixture file, from EncodePng, from WritePngRows for other PNG layouts and from Restated, which
// falsifies the size in a header. Pictures in memory have row 0 at the bottom while a PNG stores
// its top row first, so expected values are flipped wherever file rows are compared. The content
// tests share the static root of Resources: each registers the loaders, sets the root, loads, and
// then resets the root for whatever runs next.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(PixelImage, DecodesPngWithRowZeroAtTheBottom) {
    // quadrants.png, top row first in the file: red | green over blue | half-transparent white.
    const PixelImage image = PixelImage::ReadPng(RenderTest::FixturePath("quadrants.png"));
    // The size is asserted before any pixel is read, because the coordinates below are valid for a
    // 4 × 4 picture and not for a smaller one.
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 4);
    struct Case {
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 255, 255}},
        {3, 0, {255, 255, 255, 128}}, // bottom row
        {0, 3, {255, 0, 0, 255}},
        {3, 3, {0, 255, 0, 255}}, // top row
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.At(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST(PixelImage, WrittenPngsReadBackUnchanged) {
    // The sides differ and each pixel has its own colour, so a swapped side, a flipped row or a
    // shifted column would show. The largest products, 4 * 50 and 2 * 100, still fit a byte.
    PixelImage image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.At(x, y) = {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                              static_cast<std::uint8_t>(255 - x)};
    const auto file = RenderTest::OutputPath("nested/folder/roundtrip.png");
    // Removing the folder makes WritePng create both levels itself, and keeps files of an earlier
    // run out of the entry count below.
    std::filesystem::remove_all(RenderTest::OutputPath("nested"));
    image.WritePng(file);
    const PixelImage back = PixelImage::ReadPng(file);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels);
    // Nothing is left beside the file (the write goes through a temporary name).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(PixelImage, RefusesWhatIsNotAPicture) {
    const std::string png = RenderTest::ReadFile(RenderTest::FixturePath("quadrants.png"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A PNG starts with an 8-byte signature, then the header chunk's length, type and data. 20
    // bytes therefore end right after the width. Dropping 20 from the end removes the 12-byte end
    // chunk, the 4-byte checksum of the pixel data and its last 4 bytes.
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a picture"},
        {"signature only", png.substr(0, 8)},
        {"cut in the header", png.substr(0, 20)},
        {"cut in the pixel data", png.substr(0, png.size() - 20)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(PixelImage::DecodePng(Bytes(c.bytes)), ImageCodecException) << c.what;
    }
    // A missing file raises the same exception type as bad bytes, so callers need one handler. An
    // empty picture is refused on the encoding side too.
    EXPECT_THROW(PixelImage::ReadPng(RenderTest::FixturePath("missing.png")), ImageCodecException);
    EXPECT_THROW(PixelImage().EncodePng(), ImageCodecException);
}

// The CRC of a PNG chunk (type and data).
std::uint32_t ChunkCrc(const std::uint8_t* bytes, std::size_t size) {
    // CRC-32 as PNG uses it: start with all bits set, work from the lowest bit up with the
    // reflected polynomial, and invert at the end. For zero bytes the result is 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int b = 0; b < 8; ++b)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A PNG whose header states width x height over the pixel data of png, its checksum made right.
std::vector<std::uint8_t> Restated(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    // PNG numbers are big-endian, so the highest byte goes first: 2000, or 0x7D0, is written as 00
    // 00 07 D0.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            png[at + b] = static_cast<std::uint8_t>(v >> (8 * (3 - b)));
    };
    // The width follows 8 bytes of signature, 4 of length and 4 of type. The checksum covers the
    // type and the 13 data bytes, 17 from offset 12, and so sits at 29. It must be computed after
    // both sizes are in place, or the decoder would reject the file for its checksum and not for
    // its size.
    put(16, width);
    put(20, height);
    put(29, ChunkCrc(png.data() + 12, 17));
    return png;
}

// A picture is refused before memory of its size is taken when it is above its source's budget or
// when its bytes cannot hold its stated size; a real picture at the budget is read.
TEST(PixelImage, StatedSizesAreCheckedAgainstTheBudgetAndTheBytes) {
    using Source = PixelImage::Source;
    const auto small = PixelImage(4, 4, {9, 9, 9, 255}).EncodePng();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
        Source source;
        // Holds a part of the expected message, which tells the two refusals apart: a size above
        // the source's limit, or too few bytes for the size.
        const char* refusal; // nullptr: read
    };
    // The side limit is 8192 for downloads and 16384 for shipped files, so the same tiny file
    // fails for a different reason in the first two rows. 2000 × 2000 is within both limits but
    // needs 16 MB of pixels; deflate shrinks by about 1000 to 1 at best, so a tiny file cannot
    // hold them. The flat 2048 × 2048 picture comes close to that ratio honestly and has to be
    // read.
    const Case cases[] = {
        {"a tiny file stating 16384 x 16384, downloaded", Restated(small, 16384, 16384), Source::Downloaded,
         "not supported"},
        {"a tiny file stating 16384 x 16384, shipped", Restated(small, 16384, 16384), Source::Shipped,
         "cannot be held"},
        {"a tiny file stating 2000 x 2000", Restated(small, 2000, 2000), Source::Downloaded,
         "cannot be held"},
        {"a side above 8192, downloaded", PixelImage(8193, 1).EncodePng(), Source::Downloaded,
         "not supported"},
        {"a side above 8192, shipped", PixelImage(8193, 1).EncodePng(), Source::Shipped, nullptr},
        {"a side above 16384, shipped", PixelImage(16385, 1).EncodePng(), Source::Shipped, "not supported"},
        {"a flat picture that deflate packs tightly", PixelImage(2048, 2048).EncodePng(), Source::Downloaded,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const PixelImage image = PixelImage::DecodePng(c.png, c.source);
            EXPECT_EQ(c.refusal, nullptr) << "read " << image.width << "x" << image.height;
        } catch (const ImageCodecException& e) {
            // Asserted, not expected: a null refusal must not reach the find below. It also
            // reports the message when a picture that should be read is refused.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
}

// A PNG written through libpng's row interface, for colour types and layouts our own writer does
// not make. rows holds the file's rows top first, already packed for the colour type and depth.
std::vector<std::uint8_t> WritePngRows(int width, int height, int colorType, int bitDepth, bool interlaced,
                                       const std::vector<std::vector<std::uint8_t>>& rows) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back to this point, where setjmp then returns
    // non-zero. The structs are freed, and the caller gets an empty vector along with a recorded
    // failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    // libpng takes a plain function pointer, so the lambda cannot capture and fetches the output
    // vector through the io pointer. It appends, because the file arrives in many pieces.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette must be set before png_write_info writes it out. The transparency list has one
    // entry, so index 0 gets alpha 77 and index 1, beyond the list, is opaque.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        const png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
        const png_byte alpha[1] = {77};
        png_set_PLTE(png, info, palette, 2);
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // libpng wants an array of non-const row pointers, though it just reads them when writing.
    // They point into rows, which has to outlive the png_write_image call.
    std::vector<png_bytep> pointers;
    for (const auto& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    // Writes the full image, going over the rows once for each Adam7 pass when interlaced, so
    // callers pass the same rows for both layouts.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every colour type, depth and layout becomes the same 8-bit RGBA picture, row 0 at the bottom.
TEST(PixelImage, ColourTypesDepthsAndInterlacingReadAsRgba) {
    constexpr int w = 9, h = 7; // odd sizes leave Adam7 passes partly empty
    // The largest result is 8 * 27 + 6 * 5 = 246, so the cast loses nothing.
    auto value = [](int x, int y) { return static_cast<std::uint8_t>(x * 27 + y * 5); };
    // Builds the file's rows, top first. put receives the address of a pixel's first byte, its
    // column and its file row.
    auto rowsOf = [&](int bytesPerPixel, auto put) {
        std::vector<std::vector<std::uint8_t>> rows(h, std::vector<std::uint8_t>(w * bytesPerPixel));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(&rows[y][x * bytesPerPixel], x, y);
        return rows;
    };
    // Alpha uses value with its arguments swapped, so it differs from red nearly everywhere and a
    // mix-up of the two channels would show.
    const auto rgba = rowsOf(4, [&](std::uint8_t* p, int x, int y) {
        p[0] = value(x, y), p[1] = 255 - value(x, y), p[2] = static_cast<std::uint8_t>(y * 30),
        p[3] = value(y, x);
    });
    const auto rgb16 = rowsOf(6, [&](std::uint8_t* p, int x, int y) {
        // High bytes carry the value; low bytes 0x7F keep rounding to the high byte.
        p[0] = value(x, y), p[1] = 0x7F, p[2] = 255 - value(x, y), p[3] = 0x7F, p[4] = 3, p[5] = 0x7F;
    });
    const auto gray = rowsOf(1, [&](std::uint8_t* p, int x, int y) { p[0] = value(x, y); });
    const auto grayAlpha =
        rowsOf(2, [&](std::uint8_t* p, int x, int y) { p[0] = value(x, y), p[1] = value(y, x); });
    // One bit a pixel, packed from the left; the pattern is (x + y) odd.
    std::vector<std::vector<std::uint8_t>> palette(h, std::vector<std::uint8_t>((w + 7) / 8, 0));
    // Nine pixels need two bytes a row: x = 0 is bit 0x80 of the first byte, and x = 8 is bit 0x80
    // of the second. A set bit selects palette index 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 2)
                palette[y][x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
        // A plain function pointer, so the lambdas stored here cannot capture and receive the
        // value function as a parameter.
        Color32 (*expected)(int x, int fileRow, std::uint8_t (*value)(int, int));
    };
    // The same formula as value above, in a form that converts to a function pointer. The two must
    // stay equal, since the rows are written with one and checked with the other.
    static constexpr auto v = +[](int x, int y) { return static_cast<std::uint8_t>(x * 27 + y * 5); };
    const auto rgbaPixel = +[](int x, int y, std::uint8_t (*f)(int, int)) {
        return Color32{f(x, y), static_cast<std::uint8_t>(255 - f(x, y)), static_cast<std::uint8_t>(y * 30),
                       f(y, x)};
    };
    const Case cases[] = {
        {"RGBA 8", WritePngRows(w, h, PNG_COLOR_TYPE_RGBA, 8, false, rgba), rgbaPixel},
        {"RGBA 8 interlaced", WritePngRows(w, h, PNG_COLOR_TYPE_RGBA, 8, true, rgba), rgbaPixel},
        {"RGB 16", WritePngRows(w, h, PNG_COLOR_TYPE_RGB, 16, false, rgb16),
         +[](int x, int y, std::uint8_t (*f)(int, int)) {
             return Color32{f(x, y), static_cast<std::uint8_t>(255 - f(x, y)), 3, 255};
         }},
        {"gray 8", WritePngRows(w, h, PNG_COLOR_TYPE_GRAY, 8, false, gray),
         +[](int x, int y, std::uint8_t (*f)(int, int)) {
             return Color32{f(x, y), f(x, y), f(x, y), 255};
         }},
        {"gray and alpha 8 interlaced", WritePngRows(w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, grayAlpha),
         +[](int x, int y, std::uint8_t (*f)(int, int)) {
             return Color32{f(x, y), f(x, y), f(x, y), f(y, x)};
         }},
        {"palette 1 bit with transparency", WritePngRows(w, h, PNG_COLOR_TYPE_PALETTE, 1, false, palette),
         +[](int x, int y, std::uint8_t (*)(int, int)) {
             return (x + y) % 2 ? Color32{200, 100, 50, 255} : Color32{10, 20, 30, 77};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelImage image = PixelImage::DecodePng(c.png);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        int wrong = 0;
        // File row y is read at h - 1 - y, so file row 0 is at y = 6. Every mismatch is counted
        // but the first three alone are reported in detail, which keeps a fully wrong picture from
        // flooding the log.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!(image.At(x, h - 1 - y) == c.expected(x, y, v)) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << ", file row " << y;
        EXPECT_EQ(wrong, 0);
    }
}

// A file cut anywhere (in the middle of its pixel data, between chunks, just before its end) is
// refused with a clear error, interlaced or not; the whole file still reads.
TEST(PixelImage, FilesCutShortAreRefused) {
    constexpr int w = 64, h = 48;
    std::vector<std::vector<std::uint8_t>> rows(h, std::vector<std::uint8_t>(w * 4));
    // The fixed start value gives the same bytes on each run. The unsigned product wraps by
    // definition, and the top byte is taken because the low bits of such a generator repeat
    // quickly.
    std::uint32_t noise = 12345; // noisy pixels keep the compressed data long
    for (auto& row : rows)
        for (auto& b : row)
            b = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        const auto png = WritePngRows(w, h, PNG_COLOR_TYPE_RGBA, 8, interlaced, rows);
        // The cuts below count on a long file: a quarter of it, half of it and 100 bytes before
        // its end should all fall within the pixel data.
        ASSERT_GT(png.size(), 4000u);
        EXPECT_NO_THROW(PixelImage::DecodePng(png));
        // 33 bytes end exactly after the header chunk and 60 end in the first pixel data. Leaving
        // off 12 removes the whole end chunk, and leaving off 1 cuts into its checksum, at a point
        // where all pixels have already been read.
        for (const std::size_t keep : {std::size_t{33}, std::size_t{60}, png.size() / 4, png.size() / 2,
                                       png.size() - 100, png.size() - 12, png.size() - 1}) {
            const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(keep));
            // Caught by hand because the text matters as well as the type: the message has to
            // mention PNG.
            try {
                PixelImage::DecodePng(cut);
                ADD_FAILURE() << "a file cut to " << keep << " of " << png.size() << " bytes was read";
            } catch (const ImageCodecException& e) {
                EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << e.what();
            }
        }
    }
}

// Building a texture from a decoded picture takes its pixels over instead of copying them.
TEST(Texture2D, FromImageTakesTheDecodedPixelsOver) {
    PixelImage image = PixelImage::ReadPng(RenderTest::FixturePath("quadrants.png"));
    // The address is noted before the move. If the texture reports the same one afterwards, the
    // buffer itself changed hands.
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(image.pixels.data());
    // Taken before the move as well, since the moved picture ends up empty and could not serve as
    // the reference.
    const PixelImage copy = image;
    const auto texture = Texture2D::FromImage(std::move(image));
    EXPECT_EQ(texture->GetRawTextureData().data(), pixels);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 4);
    EXPECT_EQ(texture->GetPixels32(), copy.pixels);
    EXPECT_TRUE(image.Empty());
    // The copying form leaves the picture as it was.
    const auto second = Texture2D::FromImage(copy);
    EXPECT_NE(second->GetRawTextureData().data(), reinterpret_cast<const std::uint8_t*>(copy.pixels.data()));
    EXPECT_EQ(second->GetPixels32(), copy.pixels);
}

TEST(Texture2D, PixelsReadAsTheirFormatSamples) {
    struct Case {
        TextureFormat format;
        Color32 written;
        Color32 read;
        Color32 unset;
    };
    // The same colour is written each time and a format returns what it can store: R8 keeps red
    // and reads the rest as 0, 0, 255, while Alpha8 keeps alpha and reads as white. Zeroed storage
    // therefore reads as opaque black in R8 and as transparent white in Alpha8.
    const Case cases[] = {
        {TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 0, 0}},
        {TextureFormat::R8, {10, 20, 30, 40}, {10, 0, 0, 255}, {0, 0, 0, 255}},
        {TextureFormat::Alpha8, {10, 20, 30, 40}, {255, 255, 255, 40}, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture2D t(3, 2, c.format);
        // The last pixel of a 3 × 2 texture; with the axes swapped it would be out of range.
        t.SetPixel32(2, 1, c.written);
        EXPECT_EQ(t.GetPixel32(2, 1), c.read);
        EXPECT_EQ(t.GetPixel32(0, 0), c.unset);
        EXPECT_EQ(t.GetRawTextureData().size(), 6u * BytesPerPixel(c.format));
    }
}

TEST(Texture2D, BadSizesAndPlacesAreRefused) {
    Texture2D t(4, 4);
    // Nine pixels are too few for the whole 4 × 4 texture but right for a 3 × 3 block. A block at
    // (2, 2) would reach 2 + 3 = 5 and is refused, and one at (1, 1) ends exactly at 4 and fits.
    const std::vector<Color32> nine(9);
    EXPECT_THROW(t.SetPixels32(nine), std::invalid_argument);
    EXPECT_THROW(t.SetPixels32(2, 2, 3, 3, nine), std::out_of_range);
    EXPECT_THROW(t.SetPixels32(-1, 0, 3, 3, nine), std::out_of_range);
    EXPECT_NO_THROW(t.SetPixels32(1, 1, 3, 3, nine));
    EXPECT_THROW(t.GetPixel32(4, 0), std::out_of_range);
    // One byte short of the 4 * 4 * 4 = 64 that the texture holds.
    const std::vector<std::uint8_t> raw(63);
    EXPECT_THROW(t.LoadRawTextureData(raw), std::invalid_argument);
}

TEST(Texture2D, BlocksLandWhereAsked) {
    Texture2D t(4, 3);
    const std::vector<Color32> block = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}};
    // The block is read row by row from the bottom: 1 and 2 go to row 1, 3 and 4 to row 2,
    // starting at column 2. The neighbour at (1, 1) must stay untouched.
    t.SetPixels32(2, 1, 2, 2, block);
    EXPECT_EQ(t.GetPixel32(2, 1).r, 1);
    EXPECT_EQ(t.GetPixel32(3, 1).r, 2);
    EXPECT_EQ(t.GetPixel32(2, 2).r, 3);
    EXPECT_EQ(t.GetPixel32(3, 2).r, 4);
    EXPECT_EQ(t.GetPixel32(1, 1).r, 0);
}

TEST(Texture2D, LoadImageKeepsTheTextureWhenTheBytesAreBad) {
    Texture2D t(2, 2);
    t.SetPixel32(0, 0, {9, 9, 9, 9});
    // The version must stay the same after a failed load and grow after a successful one, so it
    // can be used to tell whether the content changed.
    const std::uint64_t version = t.ContentVersion();
    EXPECT_FALSE(t.LoadImage(Bytes("not a png")));
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
    EXPECT_EQ(t.ContentVersion(), version);

    EXPECT_TRUE(t.LoadImage(Bytes(RenderTest::ReadFile(RenderTest::FixturePath("quadrants.png")))));
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(t.GetPixel32(0, 3), (Color32{255, 0, 0, 255}));
    EXPECT_GT(t.ContentVersion(), version);
}

TEST(Texture2D, NoLongerReadableDropsThePixelsOnceUploaded) {
    // Headless there is no upload, so the pixels go at once.
    Texture2D t(2, 2);
    // The second argument gives up the pixels held in memory; after that, reading a pixel throws
    // and the raw data is empty.
    t.Apply(false, true);
    EXPECT_FALSE(t.IsReadable());
    EXPECT_THROW(t.GetPixel32(0, 0), std::logic_error);
    EXPECT_TRUE(t.GetRawTextureData().empty());
    // Writing a block of pixels makes it readable again, starting from zero (not writing into the
    // dropped bytes); a single pixel cannot be written while it is not readable.
    EXPECT_THROW(t.SetPixel32(0, 0, {1, 2, 3, 4}), std::logic_error);
    t.SetPixels32(1, 1, 1, 1, std::vector<Color32>{{5, 6, 7, 8}});
    EXPECT_TRUE(t.IsReadable());
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{5, 6, 7, 8}));
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    Texture2D raw(2, 1, TextureFormat::R8);
    raw.Apply(false, true);
    // Raw data replaces the whole texture, here two R8 pixels in two bytes, so it too makes a
    // dropped texture readable again.
    raw.LoadRawTextureData(std::vector<std::uint8_t>{7, 9});
    EXPECT_EQ(raw.GetPixel32(1, 0), (Color32{9, 0, 0, 255}));
}

TEST(Sprite, RefusesRectsAndBordersThatDoNotFit) {
    auto texture = std::make_shared<Texture2D>(32, 16);
    struct Case {
        const char* what;
        Rect rect;
        float ppu;
        Vector4 border;
        bool ok;
    };
    // The texture is 32 × 16. The third rect ends at 20 + 16 = 36, past the edge. Opposite borders
    // are added up: 5 + 4 = 9 does not fit a width of 8, whereas 4 + 4 and 2 + 2 fit the 16 × 8
    // rect.
    const Case cases[] = {
        {"whole texture", {0, 0, 32, 16}, 100, {}, true},
        {"inner rect with borders", {4, 4, 16, 8}, 100, {4, 2, 4, 2}, true},
        {"past the right edge", {20, 0, 16, 16}, 100, {}, false},
        {"negative origin", {-1, 0, 8, 8}, 100, {}, false},
        {"empty", {0, 0, 0, 8}, 100, {}, false},
        {"zero pixels per unit", {0, 0, 8, 8}, 0, {}, false},
        {"borders wider than the rect", {0, 0, 8, 8}, 100, {5, 0, 4, 0}, false},
        {"negative border", {0, 0, 8, 8}, 100, {-1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        if (c.ok)
            EXPECT_NO_THROW(Sprite::Create(texture, c.rect, {0.5f, 0.5f}, c.ppu, c.border)) << c.what;
        else
            EXPECT_THROW(Sprite::Create(texture, c.rect, {0.5f, 0.5f}, c.ppu, c.border),
                         std::invalid_argument)
                << c.what;
    }
    EXPECT_THROW(Sprite::Create(nullptr), std::invalid_argument);
}

TEST(Sprite, SizePivotAndUvsFollowTheRect) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    // At 16 pixels per unit the 32 × 16 rect is 2 × 1 units. The pivot is given as a fraction and
    // read back in pixels, 0.25 * 32 = 8, which puts the left edge at -8 / 16 = -0.5.
    auto sprite = Sprite::Create(texture, {16, 8, 32, 16}, {0.25f, 0}, 16);
    EXPECT_EQ(sprite->Size(), (Vector2{2, 1}));
    EXPECT_EQ(sprite->Pivot(), (Vector2{8, 0}));
    const Bounds b = sprite->LocalBounds();
    EXPECT_FLOAT_EQ(b.Min().x, -0.5f);
    EXPECT_FLOAT_EQ(b.Max().x, 1.5f);
    EXPECT_FLOAT_EQ(b.Min().y, 0);
    EXPECT_FLOAT_EQ(b.Max().y, 1);
    // Two corners, not a corner and a size: 16 / 64 and 8 / 32 for the lower left, 48 / 64 and 24
    // / 32 for the upper right.
    EXPECT_EQ(sprite->UvRect(), (Vector4{0.25f, 0.25f, 0.75f, 0.75f}));
}

TEST(RenderTexturePool, ReusesFreeTexturesOfTheSameKind) {
    RenderTexture* a = RenderTexture::GetTemporary(64, 32);
    RenderTexture* b = RenderTexture::GetTemporary(64, 32);
    // The first texture is still in use, so an equal request has to yield a second one.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a) << "a free texture of that size comes back";
    RenderTexture* other = RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(other->Depth(), 24);
    // Released before the next request, so that a free texture of the right size but the wrong
    // format is there to be passed over.
    RenderTexture::ReleaseTemporary(b);
    // A free texture of another format is not handed out for half floats.
    RenderTexture* half = RenderTexture::GetTemporary(64, 32, 0, RenderTextureFormat::ARGBHalf);
    EXPECT_NE(half, b);
    EXPECT_EQ(half->Format(), RenderTextureFormat::ARGBHalf);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(half);
    RenderTexture::ReleaseTemporary(other);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
    // A free texture lives on for some frames, then is freed.
    const Ref<RenderTexture> kept(a);
    // One collection leaves the free texture alone and twenty more end its life. The reference
    // observes this without keeping the texture alive.
    RenderTexture::CollectTemporaries();
    EXPECT_TRUE(kept.IsAlive());
    for (int i = 0; i < 20; ++i)
        RenderTexture::CollectTemporaries();
    EXPECT_FALSE(kept.IsAlive());
}

TEST(RenderContent, TexturesSpritesAndShadersLoadByContentPath) {
    RegisterRenderContentLoaders();
    Resources::SetRoot(RenderTest::FixturePath(""));
    const auto texture = Resources::Load<Texture2D>("quadrants");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "quadrants");
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    const auto sprite = Resources::Load<Sprite>("quadrants");
    ASSERT_NE(sprite, nullptr);
    // 4 pixels at the default of 100 per unit make 0.04 units.
    EXPECT_EQ(sprite->Size(), (Vector2{0.04f, 0.04f}));
    const auto shader = Resources::Load<Shader>("Shaders/InvertRed");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Name(), "Shaders/InvertRed");
    EXPECT_TRUE(shader->HasProperty("_Amount"));
    // Load answers a missing file with null, whereas LoadOrThrow below raises an exception.
    EXPECT_EQ(Resources::Load<Texture2D>("missing"), nullptr);
    // A file that is not a picture fails to load as a texture (and says so in the log).
    EXPECT_THROW(Resources::LoadOrThrow<Texture2D>("Shaders/InvertRed.glsl"), ResourceLoadException);
    Resources::SetRoot({});
}

// Built-in content is the game's own: a picture within the shipped budget but above the one for
// downloaded files loads.
TEST(RenderContent, BuiltInPicturesGetTheShippedBudget) {
    RegisterRenderContentLoaders();
    const auto folder = RenderTest::OutputPath("shipped-budget");
    std::filesystem::remove_all(folder);
    PixelImage wide(8200, 1, {1, 2, 3, 255});
    // Confirms that the default budget does refuse this width, 8200 being above 8192; otherwise
    // the load below would prove nothing. It runs before the root is set, so leaving the test here
    // changes no shared state.
    ASSERT_THROW(PixelImage::DecodePng(wide.EncodePng()), ImageCodecException);
    wide.WritePng(folder / "wide.png");
    Resources::SetRoot(folder);
    const auto texture = Resources::Load<Texture2D>("wide");
    // Reset before the assertions, because a failed ASSERT leaves the test at once and would keep
    // the root on this folder.
    Resources::SetRoot({});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 8200);
    EXPECT_EQ(texture->GetPixel32(8199, 0), (Color32{1, 2, 3, 255}));
}

TEST(RenderContent, ShaderFilesIncludeOtherContentFiles) {
    RegisterRenderContentLoaders();
    TestSupport::TempFolder root("orvane-shader-include");
    // Creates the parent folders first, since a stream does not. The temporary stream closes at
    // the end of its statement, so the text is on disk before anything is loaded.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((root.Path() / name).parent_path());
        std::ofstream(root.Path() / name) << text;
    };
    // Include paths start at the content root and not at the including file's folder: a file in
    // Parts names its neighbour as Parts/Fragment.glslinc.
    write("Parts/Stages.glslinc", "#shader vertex\nvoid main() {}\n#include \"Parts/Fragment.glslinc\"\n");
    write("Parts/Fragment.glslinc", "#shader fragment\nvoid main() {}\n");
    // The include line is indented on purpose, as leading spaces must not hide it. The blend mode
    // and the property come before it and have to survive the expansion.
    write("Shaders/Tinted.glsl", "#pragma blend additive\nuniform float _Amount = 1.0;\n"
                                 "  #include \"Parts/Stages.glslinc\"\n");
    write("Shaders/Missing.glsl", "#include \"Parts/Nothing.glslinc\"\n");
    write("Shaders/Loop.glsl", "#include \"Parts/Loop.glslinc\"\n");
    // Includes itself, so expanding it without a check for files already open would never end.
    write("Parts/Loop.glslinc", "#include \"Parts/Loop.glslinc\"\n");
    Resources::SetRoot(root.Path());

    // Nested includes expand in place: the including file's state, then both stages.
    const auto shader = Resources::LoadOrThrow<Shader>("Shaders/Tinted");
    EXPECT_EQ(shader->GetRenderState().blend, BlendMode::Additive);
    EXPECT_TRUE(shader->HasProperty("_Amount"));
    EXPECT_NE(shader->VertexSource().find("void main"), std::string::npos);
    EXPECT_NE(shader->FragmentSource().find("void main"), std::string::npos);

    // A missing file and a file that includes itself are refused with what went wrong.
    struct Case {
        const char* path;
        const char* says;
    };
    for (const Case& c :
         {Case{"Shaders/Missing", "Parts/Nothing.glslinc"}, Case{"Shaders/Loop", "includes itself"}}) {
        try {
            Resources::LoadOrThrow<Shader>(c.path);
            ADD_FAILURE() << c.path;
        } catch (const ResourceLoadException& e) {
            // The message has to name the missing include or state the loop, so that the author of
            // a shader can find the cause.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    Resources::SetRoot({});
}

} // namespace
} // namespace Engine
