// Tests of QR code symbols: what a phone's reader needs of the picture, and the texts refused.
#include "RenderTestSupport.h"

#include "engine/render/PixelImage.h"
#include "engine/render/QrCode.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Engine {
namespace {

constexpr const char* DeviceAddress = "https://id.example.org/device?user_code=WDJB-MJHT";

// A finder pattern: a dark 7×7 ring around a light ring around a dark 3×3 centre.
void ExpectFinderAt(const QrCode& code, int left, int top) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
            EXPECT_EQ(code.IsDark(left + x, top + y), ring != 2) << "module " << left + x << "," << top + y;
        }
    }
}

TEST(QrCode, SymbolHasItsThreeFinderPatternsAndTheSmallestVersion) {
    const QrCode code = QrCode::Encode(DeviceAddress, QrErrorCorrection::Q);
    EXPECT_EQ(code.Size(), 17 + 4 * code.Version());
    // The generator picks the smallest version: fewer bytes never make a larger symbol.
    EXPECT_LT(QrCode::Encode("https://id.example.org", QrErrorCorrection::Q).Version(), code.Version());
    ExpectFinderAt(code, 0, 0);
    ExpectFinderAt(code, code.Size() - 7, 0);
    ExpectFinderAt(code, 0, code.Size() - 7);
    // The separator beside the top-left finder is light; the dark module above the bottom-left one.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(code.IsDark(7, i));
        EXPECT_FALSE(code.IsDark(i, 7));
    }
    EXPECT_TRUE(code.IsDark(8, code.Size() - 8));
}

TEST(QrCode, TextureDrawsTwentyPixelsAModuleSharpAndTopRowFirst) {
    const QrCode code = QrCode::Encode(DeviceAddress, QrErrorCorrection::Q);
    const auto texture = code.ToTexture(20);
    ASSERT_EQ(texture->Width(), code.Size() * 20);
    ASSERT_EQ(texture->Height(), code.Size() * 20);
    EXPECT_EQ(texture->GetFilterMode(), FilterMode::Point);
    EXPECT_EQ(texture->WrapMode(), TextureWrapMode::Clamp);
    // Texture rows run bottom up: the symbol's top-left module is the texture's top-left block.
    const int top = texture->Height() - 1;
    struct Case {
        int moduleX, moduleY;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{7, 0}, Case{8, code.Size() - 8}, Case{code.Size() - 1, code.Size() - 1}}) {
        const bool dark = code.IsDark(c.moduleX, c.moduleY);
        for (const int inside : {0, 19}) {
            const Color32 pixel = texture->GetPixel32(c.moduleX * 20 + inside, top - (c.moduleY * 20 + inside));
            SCOPED_TRACE(testing::Message() << "module " << c.moduleX << "," << c.moduleY << " +" << inside);
            EXPECT_EQ(pixel.r, dark ? 0 : 255);
            EXPECT_EQ(pixel.g, pixel.r);
            EXPECT_EQ(pixel.b, pixel.r);
            EXPECT_EQ(pixel.a, 255);
        }
    }
}

// A real reader (zbarimg) reads back the text from the picture, with a white border as the quiet
// zone a dialog's background gives it.
TEST(QrCode, ReaderDecodesTheTexture) {
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zbarimg is not installed";
    const std::string text = std::string(DeviceAddress) + "&lang=fr-FR&é=ü";
    const auto texture = QrCode::Encode(text, QrErrorCorrection::Q).ToTexture(4);
    const int border = 4 * 4;
    PixelImage picture(texture->Width() + 2 * border, texture->Height() + 2 * border, {255, 255, 255, 255});
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < texture->Width(); ++x)
            picture.At(x + border, y + border) = texture->GetPixel32(x, y);
    const auto file = TestSupport::FreshTestFolder() / "qr.png";
    picture.WritePng(file);
    const std::string command = "zbarimg --raw -q -Sbinary '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string read;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        read.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    while (!read.empty() && (read.back() == '\n'))
        read.pop_back();
    EXPECT_EQ(read, text);
}

TEST(QrCode, RefusesTextsItCannotEncodeAndSizesItCannotDraw) {
    for (const std::string& text : {std::string(), std::string("a\0b", 3), std::string(QrCode::MaxTextBytes + 1, 'x'),
                                    // More than version 40 holds at level Q (1,663 bytes).
                                    std::string(2000, 'x')}) {
        SCOPED_TRACE(text.size());
        EXPECT_THROW(QrCode::Encode(text, QrErrorCorrection::Q), QrCodeException);
    }
    // The same 2,000 bytes fit at level L.
    EXPECT_GT(QrCode::Encode(std::string(2000, 'x'), QrErrorCorrection::L).Version(), 30);
    const QrCode code = QrCode::Encode("x", QrErrorCorrection::H);
    EXPECT_EQ(code.Size(), 21);
    EXPECT_THROW(code.ToTexture(0), std::invalid_argument);
    EXPECT_THROW(code.ToTexture(8192 / 21 + 1), std::invalid_argument);
    EXPECT_EQ(code.ToTexture(8192 / 21)->Width(), 21 * (8192 / 21));
}

} // namespace
} // namespace Engine
