// The container reader: bad headers are refused before any decode; payload faults fail the decode.
#include "ImageTestSupport.h"

#include <functional>

namespace {

using namespace ImageTest;

// A valid container of a small picture with transparency.
const std::vector<std::uint8_t>& Sample() {
    // Packed once, on the first call, and shared by all later ones. Callers get a const reference,
    // so each test that damages bytes works on its own copy.
    static const std::vector<std::uint8_t> sample = Tools::Veximg::Pack(Illustration(12, 10));
    return sample;
}

std::uint64_t ColourSize() {
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i) {
        // Reads the colour size from the header, 8 bytes at offset 24, lowest byte first, so the
        // loop starts at the highest byte. Bytes 2C 01 and six zeros give 0x012C, which is 300.
        size = size << 8 | Sample()[24 + i];
    }
    return size;
}

struct HeaderCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::int64_t status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class Headers : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, AreRefusedBeforeAnyDecode) {
    auto bytes = Sample();
    GetParam().damage(bytes);
    // Counted before the call, so that the comparison at the end shows a refused header leaves no
    // object behind.
    const auto before = LiveObjects();
    CorvikHandle handle = nullptr;
    EXPECT_EQ(CorvikImageVeximgCreate(&handle, bytes.data(), bytes.size()), GetParam().status);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(LiveObjects(), before);
}

// The cases write at fixed offsets: magic in bytes 0 to 7, then 4-byte fields for version at 8,
// flags at 12, width at 16 and height at 20, then 8-byte payload sizes for colour at 24 and alpha
// at 32. FlagWithoutPayload clears the flags while the alpha size and bytes stay, so the two
// disagree.
INSTANTIATE_TEST_SUITE_P(
    Damage, Headers,
    ::testing::Values(
        HeaderCase{"Empty", [](auto& b) { b.clear(); }, CORVIK_E_IMAGE},
        HeaderCase{"MagicOnly", [](auto& b) { b.resize(8); }, CORVIK_E_IMAGE},
        HeaderCase{"HeaderCutShort", [](auto& b) { b.resize(CORVIK_VEXIMG_HEADER_SIZE - 1); },
                   CORVIK_E_IMAGE},
        HeaderCase{"HeaderWithoutPayloads", [](auto& b) { b.resize(CORVIK_VEXIMG_HEADER_SIZE); },
                   CORVIK_E_IMAGE},
        HeaderCase{"ColourPayloadCut",
                   [](auto& b) { b.resize(CORVIK_VEXIMG_HEADER_SIZE + ColourSize() - 1); }, CORVIK_E_IMAGE},
        HeaderCase{"AlphaPayloadCut", [](auto& b) { b.pop_back(); }, CORVIK_E_IMAGE},
        HeaderCase{"TrailingBytes", [](auto& b) { b.push_back(0); }, CORVIK_E_IMAGE},
        HeaderCase{"ColourSizeBeyondTheData", [](auto& b) { Put(b, 24, b.size(), 8); }, CORVIK_E_IMAGE},
        // Sizes whose sum wraps around 2^64 to the real length.
        HeaderCase{"SizesWrappingAround",
                   [](auto& b) {
                       // With 100 payload bytes the sizes become 116 and 2^64 - 16, whose 64-bit
                       // sum is 100 again. A reader that only compared the sum with the length
                       // would accept them, so each size has to be checked against the bytes left.
                       const std::uint64_t payloads = b.size() - CORVIK_VEXIMG_HEADER_SIZE;
                       Put(b, 24, payloads + 16, 8);
                       Put(b, 32, ~std::uint64_t{0} - 15, 8);
                   },
                   CORVIK_E_IMAGE},
        HeaderCase{"AlphaSizeHuge", [](auto& b) { Put(b, 32, ~std::uint64_t{0}, 8); }, CORVIK_E_IMAGE},
        HeaderCase{"NoColourPayload", [](auto& b) { Put(b, 24, 0, 8); }, CORVIK_E_IMAGE},
        HeaderCase{"BadMagic", [](auto& b) { b[7] = '1'; }, CORVIK_E_IMAGE},
        HeaderCase{"UnknownVersion", [](auto& b) { Put(b, 8, 2, 4); }, CORVIK_E_IMAGE},
        HeaderCase{"UnknownFlag", [](auto& b) { Put(b, 12, 3, 4); }, CORVIK_E_IMAGE},
        HeaderCase{"FlagWithoutPayload", [](auto& b) { Put(b, 12, 0, 4); }, CORVIK_E_IMAGE},
        HeaderCase{"ZeroWidth", [](auto& b) { Put(b, 16, 0, 4); }, CORVIK_E_IMAGE},
        HeaderCase{"SideAboveTheLimit", [](auto& b) { Put(b, 16, CORVIK_VEXIMG_MAX_SIDE + 1, 4); },
                   CORVIK_E_LIMIT_EXCEEDED},
        HeaderCase{"PixelsAboveTheLimit",
                   [](auto& b) {
                       // Each side is exactly at its limit and passes alone; it is the product of
                       // the two that must be refused.
                       Put(b, 16, CORVIK_VEXIMG_MAX_SIDE, 4);
                       Put(b, 20, CORVIK_VEXIMG_MAX_SIDE, 4);
                   },
                   CORVIK_E_LIMIT_EXCEEDED},
        // A payload of a few dozen bytes cannot be a picture of 8192 x 8192 (nor of 4096 x 4096).
        HeaderCase{"SizeThePayloadCannotHold",
                   [](auto& b) {
                       // The expected status is CORVIK_E_IMAGE and not the limit error, so these
                       // sides have to pass the limits and be refused for the payload length.
                       Put(b, 16, 8192, 4);
                       Put(b, 20, 8192, 4);
                   },
                   CORVIK_E_IMAGE},
        HeaderCase{"SizeThePayloadCannotHoldEither",
                   [](auto& b) {
                       Put(b, 16, 4096, 4);
                       Put(b, 20, 4096, 4);
                   },
                   CORVIK_E_IMAGE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Container, NullBytesAreRefused) {
    CorvikHandle handle = nullptr;
    // The length is not zero, so the null pointer itself is what gets refused. An empty vector, as
    // in the Empty case, gives CORVIK_E_IMAGE instead.
    EXPECT_EQ(CorvikImageVeximgCreate(&handle, nullptr, 100), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikImageVeximgCreate(nullptr, Sample().data(), Sample().size()), CORVIK_E_INVALID_ARGUMENT);
}

TEST(Container, ReportsItsSizes) {
    Image image(Sample());
    ASSERT_EQ(image.Status(), 0);
    std::uint32_t w = 0, h = 0;
    std::uint64_t colour = 0, alpha = 0;
    ASSERT_EQ(CorvikImageVeximgGetWidth(image.Handle(), &w), 0);
    ASSERT_EQ(CorvikImageVeximgGetHeight(image.Handle(), &h), 0);
    ASSERT_EQ(CorvikImageVeximgGetRgbPayloadSize(image.Handle(), &colour), 0);
    ASSERT_EQ(CorvikImageVeximgGetTransparencyPayloadSize(image.Handle(), &alpha), 0);
    EXPECT_EQ(w, 12u);
    EXPECT_EQ(h, 10u);
    EXPECT_EQ(colour, ColourSize());
    // Header and both payloads must add up to the whole container, with no gap or tail.
    EXPECT_EQ(CORVIK_VEXIMG_HEADER_SIZE + colour + alpha, Sample().size());
}

// A well-formed header over payloads that are not what it says: the decode fails, and keeps failing.
struct PayloadCase {
    const char* name;
    // A function, so that the container is packed while the test runs and not when the list of
    // cases is built.
    std::function<std::vector<std::uint8_t>()> container;
};

void PrintTo(const PayloadCase& c, std::ostream* out) {
    *out << c.name;
}

class Payloads : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(Payloads, FailTheDecode) {
    const auto bytes = GetParam().container();
    Image image(bytes);
    // Creation has to succeed here: header and lengths still agree, and only decoding can find the
    // fault.
    ASSERT_EQ(image.Status(), 0);
    std::vector<std::uint8_t> rgba;
    EXPECT_EQ(image.Decode(rgba), CORVIK_E_IMAGE);
    // No partial picture may be left in the output. The check also holds if the vector stays
    // empty.
    EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(image.Decode(rgba), CORVIK_E_IMAGE);
}

// The header of one picture with the payloads of another.
std::vector<std::uint8_t> Relabelled(int width, int height) {
    // The sample is 12 x 10. Only the sides change; the payload sizes still match the bytes, so
    // the container opens and the mismatch shows up in the decode.
    auto bytes = Sample();
    Put(bytes, 16, width, 4);
    Put(bytes, 20, height, 4);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Payloads,
    ::testing::Values(PayloadCase{"GarbageColour",
                                  [] {
                                      auto bytes = Sample();
                                      std::fill(bytes.begin() + CORVIK_VEXIMG_HEADER_SIZE,
                                                bytes.begin() + CORVIK_VEXIMG_HEADER_SIZE + ColourSize(),
                                                0x5A);
                                      return bytes;
                                  }},
                      PayloadCase{"GarbageAlpha",
                                  [] {
                                      auto bytes = Sample();
                                      // The colour payload stays intact, so this case shows that
                                      // bad alpha alone fails the whole decode and leaves no
                                      // colour in the output.
                                      std::fill(bytes.begin() + CORVIK_VEXIMG_HEADER_SIZE + ColourSize(),
                                                bytes.end(), 0x5A);
                                      return bytes;
                                  }},
                      PayloadCase{"SmallerThanTheHeaderSays", [] { return Relabelled(24, 20); }},
                      PayloadCase{"LargerThanTheHeaderSays", [] { return Relabelled(6, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Container, EntryPointsRefuseHandlesOfAnotherKind) {
    Image image(Sample());
    const CorvikHandle decoder = image.Decoder(false);
    std::uint32_t w = 0;
    std::int32_t dw = 0;
    // The output pointers in these calls are valid, so the handle is the only reason to refuse.
    EXPECT_EQ(CorvikImageVeximgGetWidth(decoder, &w), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikImageAV1DecoderGetWidth(image.Handle(), &dw), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikImageVeximgGetWidth(nullptr, &w), CORVIK_E_INVALID_ARGUMENT);
    // A decoder belongs to its image.
    CorvikHandle slot = decoder;
    EXPECT_EQ(CorvikImageVeximgDestroy(&slot), CORVIK_E_INVALID_ARGUMENT);
}

} // namespace
