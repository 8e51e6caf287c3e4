// Packed pictures decode back: quality per packing, exact alpha, planes of odd sizes, colour codes, rows.
#include "ImageTestSupport.h"

#include <algorithm>
#include <thread>

namespace {

using namespace ImageTest;
using Tools::Veximg::PackOptions;

struct RoundTripCase {
    const char* name;
    // Takes width and height, so that every case is drawn at the size the test chooses.
    Engine::PixelImage (*picture)(int, int);
    PackOptions options;
    // Least colour PSNR in dB (infinity for exact colour).
    double minimumPsnr;
    // Largest alpha difference (0 for exact).
    int alphaTolerance;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Through a PNG file, as the tool packs the built-in pictures; odd sides on purpose.
TEST_P(RoundTrip, DecodesWithinItsQuality) {
    const auto& c = GetParam();
    TempFolder folder;
    c.picture(97, 61).WritePng(folder / "picture.png");
    // The picture read back from the PNG is the reference, so the comparison measures the packing
    // alone and not anything the PNG step may change.
    const auto original = Engine::PixelImage::ReadPng(folder / "picture.png");
    const auto container = Tools::Veximg::Pack(original, c.options);
    const auto decoded = Tools::Veximg::Unpack(container);
    // These must stop the test on a mismatch: the loop below uses one index for both pixel arrays
    // and would read past the end of a smaller decoded picture.
    ASSERT_EQ(decoded.width, original.width);
    ASSERT_EQ(decoded.height, original.height);
    // For the lossless case the minimum is infinity, which only an infinite PSNR reaches, so a
    // single differing colour value fails it.
    EXPECT_GE(Tools::Veximg::ColourPsnr(original, decoded), c.minimumPsnr);
    int worstAlpha = 0;
    for (std::size_t i = 0; i < original.pixels.size(); ++i) {
        // Keeps the largest difference of any pixel, not an average, so one bad pixel is enough to
        // fail. With a tolerance of 12, an original alpha of 200 may decode to anything from 188
        // to 212.
        worstAlpha = std::max(worstAlpha, std::abs(original.pixels[i].a - decoded.pixels[i].a));
    }
    EXPECT_LE(worstAlpha, c.alphaTolerance);
}

// Sets the four fields the cases vary and leaves the rest of PackOptions at its defaults. Without
// an alpha quality the cases expect exact alpha, even where colour is lossy; LossyAlpha passes 60
// and is allowed a difference of 12.
PackOptions Options(int quality, bool lossless, bool yuv444, std::optional<int> alphaQuality) {
    PackOptions o;
    o.quality = quality;
    o.lossless = lossless;
    o.yuv444 = yuv444;
    o.alphaQuality = alphaQuality;
    return o;
}

// Illustration's one-pixel lines and hard colour edges are what 4:2:0 chroma cannot hold (it
// stays near 27 dB at any quality); Gradient shows what it does hold, and catches chroma placed
// off by a fraction of a pixel.
INSTANTIATE_TEST_SUITE_P(
    Packings, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Default", &Illustration, PackOptions{}, 26.0, 0},
        RoundTripCase{"Fine444", &Illustration, Options(95, false, true, std::nullopt), 46.0, 0},
        RoundTripCase{"Coarse", &Illustration, Options(30, false, false, std::nullopt), 25.0, 0},
        RoundTripCase{"Lossless", &Illustration, Options(80, true, false, std::nullopt),
                      std::numeric_limits<double>::infinity(), 0},
        RoundTripCase{"LossyAlpha", &Illustration, Options(80, false, false, 60), 26.0, 12},
        RoundTripCase{"SmoothDefault", &Gradient, PackOptions{}, 44.0, 0},
        RoundTripCase{"SmoothFine", &Gradient, Options(95, false, false, std::nullopt), 48.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, OpaquePictureHasNoTransparencyPayload) {
    const auto container = Tools::Veximg::Pack(Opaque(16, 16));
    Image image(container);
    ASSERT_EQ(image.Status(), 0);
    // Starts at 1, so the 0 expected below has to come from the call.
    std::uint64_t alpha = 1;
    EXPECT_EQ(CorvikImageVeximgGetTransparencyPayloadSize(image.Handle(), &alpha), 0);
    EXPECT_EQ(alpha, 0u);
    CorvikHandle decoder = nullptr;
    // Asking for the alpha decoder of an opaque picture has its own status: the handle is valid,
    // there is just nothing to decode.
    EXPECT_EQ(CorvikImageVeximgEnsureAlphaDecodedCreated(image.Handle(), &decoder), CORVIK_E_NOT_FOUND);
    std::vector<std::uint8_t> rgba;
    ASSERT_EQ(image.Decode(rgba), 0);
    // Starts at 3 and steps by 4, so it visits only the alpha byte of each RGBA pixel.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i], 255);
    }
}

struct PlaneCase {
    int width;
    int height;
    bool yuv444;
    // The dav1d layout number: 0 for monochrome, 1 for 4:2:0, 3 for 4:4:4.
    std::int64_t layout;
    int chromaWidth;
    int chromaHeight;
};

void PrintTo(const PlaneCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class Planes : public ::testing::TestWithParam<PlaneCase> {};

// Plane sizes and strides as the YUV renderer reads them; odd sides round chroma up.
TEST_P(Planes, SizesAndStrides) {
    const auto& c = GetParam();
    PackOptions options;
    options.yuv444 = c.yuv444;
    // The loop below asks for an alpha decoder at every size, so each container needs an alpha
    // payload, whatever the picture holds.
    options.withAlpha = true;
    Image image(Tools::Veximg::Pack(Illustration(c.width, c.height), options));
    ASSERT_EQ(image.Status(), 0);
    for (const bool alpha : {false, true}) {
        const CorvikHandle decoder = image.Decoder(alpha);
        std::int32_t w = 0, h = 0;
        // Starting at -1 matters for the alpha pass, where layout and chroma stride are expected
        // to be 0 and would otherwise match without being written.
        std::int64_t layout = -1, luma = -1, chroma = -1;
        ASSERT_EQ(CorvikImageAV1DecoderGetWidth(decoder, &w), 0);
        ASSERT_EQ(CorvikImageAV1DecoderGetHeight(decoder, &h), 0);
        ASSERT_EQ(CorvikImageAV1DecoderGetPixelLayout(decoder, &layout), 0);
        ASSERT_EQ(CorvikImageAV1DecoderGetPixelYUVStride(decoder, &luma, &chroma), 0);
        const std::uint8_t *y = nullptr, *u = nullptr, *v = nullptr;
        ASSERT_EQ(CorvikImageAV1DecoderGetPixelYUV(decoder, &y, &u, &v), 0);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // The stride equals the width, so rows follow each other without padding, also for odd
        // widths.
        EXPECT_EQ(luma, c.width);
        EXPECT_NE(y, nullptr);
        // Alpha is coded as a monochrome picture: it has a luma plane only, so the chroma stride
        // is 0 and both chroma pointers are null.
        if (alpha) {
            EXPECT_EQ(layout, 0);
            EXPECT_EQ(chroma, 0);
            EXPECT_EQ(u, nullptr);
            EXPECT_EQ(v, nullptr);
        } else {
            EXPECT_EQ(layout, c.layout);
            EXPECT_EQ(chroma, c.chromaWidth);
            // Stops the test on null, because the planes are read through these pointers just
            // below.
            ASSERT_NE(u, nullptr);
            ASSERT_NE(v, nullptr);
            // The last chroma sample is readable: a whole chromaWidth x chromaHeight plane.
            volatile std::uint8_t last =
                u[c.chromaWidth * c.chromaHeight - 1] + v[c.chromaWidth * c.chromaHeight - 1];
            (void)last;
        }
    }
}

// For 4:2:0 a chroma side is (side + 1) / 2 in whole numbers: 5 x 3 gives 3 x 2, 33 x 17 gives 17
// x 9, and 1 x 1 still has one sample. For 4:4:4 chroma keeps the full 5 x 3.
INSTANTIATE_TEST_SUITE_P(Sizes, Planes,
                         ::testing::Values(PlaneCase{5, 3, false, 1, 3, 2}, PlaneCase{1, 1, false, 1, 1, 1},
                                           PlaneCase{2, 7, false, 1, 1, 4},
                                           PlaneCase{33, 17, false, 1, 17, 9},
                                           PlaneCase{5, 3, true, 3, 5, 3}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             // The suffix is needed because 5x3 occurs in both layouts and
                             // GoogleTest requires unique names within a suite.
                             return std::to_string(p.width) + "x" + std::to_string(p.height) +
                                    (p.yuv444 ? "_444" : "_420");
                         });

struct CodeCase {
    const char* name;
    bool lossless;
    bool yuv444;
    std::int64_t layout;
    // Matrix coefficients as the AV1 standard numbers them: 6 is BT.601 and 0 is identity, meaning
    // the planes hold RGB directly.
    std::int64_t matrix;
};

void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ColourCodes, AsDav1dReportsThem) {
    const auto& c = GetParam();
    PackOptions options;
    options.lossless = c.lossless;
    options.yuv444 = c.yuv444;
    Image image(Tools::Veximg::Pack(Opaque(8, 8), options));
    const CorvikHandle decoder = image.Decoder(false);
    std::int64_t layout = -1, matrix = -1, primaries = -1, transfer = -1, position = -1;
    // An unsigned byte cannot start at -1 like the others, so 9 serves as the value that no valid
    // range has.
    std::uint8_t range = 9;
    ASSERT_EQ(CorvikImageAV1DecoderGetPixelLayout(decoder, &layout), 0);
    ASSERT_EQ(CorvikImageAV1DecoderGetMtrx(decoder, &matrix), 0);
    ASSERT_EQ(CorvikImageAV1DecoderGetPri(decoder, &primaries), 0);
    ASSERT_EQ(CorvikImageAV1DecoderGetTrc(decoder, &transfer), 0);
    ASSERT_EQ(CorvikImageAV1DecoderGetChr(decoder, &position), 0);
    ASSERT_EQ(CorvikImageAV1DecoderGetColorRange(decoder, &range), 0);
    EXPECT_EQ(layout, c.layout);
    EXPECT_EQ(matrix, c.matrix);
    EXPECT_EQ(primaries, 1); // BT.709 primaries
    EXPECT_EQ(transfer, 13); // sRGB
    EXPECT_EQ(position, 0);  // unknown: centred, box-filtered
    EXPECT_EQ(range, 1);     // full
}

// LosslessRgb leaves yuv444 off and still expects layout 3, because AV1 allows the identity matrix
// only with 4:4:4. Lossless packing therefore overrides the chroma choice.
INSTANTIATE_TEST_SUITE_P(Packings, ColourCodes,
                         ::testing::Values(CodeCase{"YCbCr420", false, false, 1, 6},
                                           CodeCase{"YCbCr444", false, true, 3, 6},
                                           CodeCase{"LosslessRgb", true, false, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, UpsideDownReversesTheRows) {
    Image image(Tools::Veximg::Pack(Illustration(9, 7)));
    std::vector<std::uint8_t> top, bottom;
    ASSERT_EQ(image.Decode(top, false), 0);
    // The same image is decoded again, so the row order belongs to each call and must not stick
    // from the first one.
    ASSERT_EQ(image.Decode(bottom, true), 0);
    const std::size_t row = 9 * 4;
    for (std::size_t y = 0; y < 7; ++y) {
        // Row y of the first output must be row 6 - y of the second: row 0 matches row 6, and the
        // middle row 3 matches itself. Pixels within a row keep their order.
        EXPECT_TRUE(
            std::equal(top.begin() + y * row, top.begin() + (y + 1) * row, bottom.begin() + (6 - y) * row));
    }
}

TEST(Decode, DecoderOutputsAgreeWithTheImage) {
    PackOptions options;
    options.lossless = true;
    const auto original = Illustration(6, 5);
    Image image(Tools::Veximg::Pack(original, options));
    std::vector<std::uint8_t> rgba;
    ASSERT_EQ(image.Decode(rgba), 0);

    // The colour payload alone: same colour, opaque.
    std::vector<std::uint8_t> colour(6 * 5 * 4);
    ASSERT_EQ(CorvikImageAV1DecoderGetPixelRGBA32(image.Decoder(false), colour.data(), colour.size(), 0), 0);
    for (std::size_t i = 0; i < colour.size(); ++i) {
        // Every fourth byte is alpha, which is 255 here since the colour payload knows no
        // transparency. The other three must equal the full decode, so combining the payloads may
        // not scale colour by alpha.
        EXPECT_EQ(colour[i], i % 4 == 3 ? 255 : rgba[i]) << i;
    }
    // The alpha payload as a column of an interleaved buffer, bottom row first.
    std::vector<std::uint8_t> alpha(5 * 12, 0xEE);
    // A line stride of 12 and a pixel stride of 2 place the 6 samples of a row at bytes 0, 2, 4,
    // 6, 8 and 10. The final 1 asks for the bottom row first.
    ASSERT_EQ(
        CorvikImageAV1DecoderGetPixelMonochrome8(image.Decoder(true), alpha.data(), alpha.size(), 12, 2, 1),
        0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(alpha[y * 12 + x * 2], original.At(x, y).a);
            // The bytes between samples belong to the caller's other channel and must keep their
            // fill.
            EXPECT_EQ(alpha[y * 12 + x * 2 + 1], 0xEE);
        }
    }
}

struct BufferCase {
    const char* name;
    std::uint64_t size;
    // Zero selects the RGBA call on the image, which takes no strides; any other value goes to the
    // monochrome call on the alpha decoder.
    std::int32_t lineStride;
    std::int32_t pixelStride;
    std::int64_t status;
};

void PrintTo(const BufferCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputBuffers : public ::testing::TestWithParam<BufferCase> {};

TEST_P(OutputBuffers, AreCheckedBeforeWriting) {
    const auto& c = GetParam();
    Image image(Tools::Veximg::Pack(Illustration(6, 5)));
    // One byte longer than the size passed on, so a write just past that size still lands inside
    // the vector and shows up in the fill check of a refused call.
    std::vector<std::uint8_t> buffer(c.size + 1, 0xAB);
    const CorvikHandle decoder = image.Decoder(true);
    std::int64_t status = 0;
    if (c.lineStride == 0) {
        status = CorvikImageVeximgDecodeToRGBA32(image.Handle(), buffer.data(), c.size, 0);
    } else {
        status = CorvikImageAV1DecoderGetPixelMonochrome8(decoder, buffer.data(), c.size, c.lineStride,
                                                          c.pixelStride, 0);
    }
    EXPECT_EQ(status, c.status);
    // Only refused calls must leave the buffer untouched; a successful one overwrites the fill.
    if (status < 0) {
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0xAB; }));
    }
}

// The last row needs only its samples, not a full stride. For 6 x 5 with a stride of 8 that is 4 *
// 8 + 6 = 38 bytes, so 37 is one short, while the packed form needs 4 * 6 + 6 = 30. The two stride
// cases pass 100 bytes, so the size cannot be the reason for refusal: a stride of 5 is less than
// the 6 samples of a row, and a pixel stride of 0 would put them all in one place.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OutputBuffers,
    ::testing::Values(BufferCase{"RgbaExact", 6 * 5 * 4, 0, 0, 0},
                      BufferCase{"RgbaOneShort", 6 * 5 * 4 - 1, 0, 0, CORVIK_E_BUFFER_TOO_SMALL},
                      BufferCase{"MonochromePacked", 30, 6, 1, 0},
                      BufferCase{"MonochromeLastRowShort", 4 * 8 + 5, 8, 1, CORVIK_E_BUFFER_TOO_SMALL},
                      BufferCase{"MonochromeRowTooNarrow", 100, 5, 1, CORVIK_E_INVALID_ARGUMENT},
                      BufferCase{"MonochromeZeroPixelStride", 100, 6, 0, CORVIK_E_INVALID_ARGUMENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, ThreadsShareOneDecode) {
    const auto container = Tools::Veximg::Pack(Illustration(64, 48));
    Image image(container);
    // Sized before any thread starts and never resized after, so the reference each thread holds
    // to its own element stays valid.
    std::vector<std::vector<std::uint8_t>> outputs(6);
    std::vector<std::thread> threads;
    for (auto& out : outputs) {
        threads.emplace_back([&] { EXPECT_EQ(image.Decode(out), 0); });
    }
    // All threads must be joined before the outputs are read, and before the image they use goes
    // out of scope. Destroying a std::thread that is still joinable would end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& out : outputs) {
        EXPECT_EQ(out, outputs[0]);
    }
    // Repeated requests must return the same handle, so the decoder is made once and kept by the
    // image.
    EXPECT_EQ(image.Decoder(false), image.Decoder(false));
}

} // namespace
