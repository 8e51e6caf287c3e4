// The sky box picture's brightness, darkening, crop size and texture.
#include "src/Play/SkyBox.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Pixels(std::initializer_list<std::array<std::uint8_t, 3>> colours) {
    std::vector<std::uint8_t> out;
    for (const auto& c : colours) {
        out.insert(out.end(), {c[0], c[1], c[2], 255});
    }
    return out;
}

} // namespace

TEST(SkyBox, BrightnessCountsOnlyBrightAndSaturatedPixels) {
    using Play::SkyBox::CalculateAverageBrightness;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels;
        float brightness;
    };
    // a = 0.2 s + 0.8 v; each pixel adds max(a² − 0.4, 0) / 0.6.
    const std::vector<Case> cases = {
        {"black", Pixels({{0, 0, 0}}), 0.0f},
        {"white: a = 0.8", Pixels({{255, 255, 255}}), (0.64f - 0.4f) / 0.6f},
        {"pure red: a = 1", Pixels({{255, 0, 0}}), 1.0f},
        {"mid grey stays below the threshold", Pixels({{128, 128, 128}}), 0.0f},
        {"half white, half black", Pixels({{255, 255, 255}, {0, 0, 0}}), 0.2f},
        {"no pixels", {}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CalculateAverageBrightness(c.pixels), c.brightness, 1e-5f);
    }
    EXPECT_NEAR(Play::SkyBox::DarkenFactor(0.4f), 0.44f, 1e-6f);
    EXPECT_FLOAT_EQ(Play::SkyBox::DarkenFactor(0.9f), 0.0f);
}

TEST(SkyBox, TheCropKeepsTheScreensAspectInMultiplesOfFour) {
    using Play::SkyBox::RoundToFour;
    EXPECT_EQ(RoundToFour(10), 8);   // 2.5 goes to the even 2
    EXPECT_EQ(RoundToFour(14), 16);  // 3.5 goes to the even 4
    EXPECT_EQ(RoundToFour(541), 540);
    const auto wide = Play::SkyBox::CropSize(960, 540, 1920, 1080);
    EXPECT_EQ(wide.x, 960);
    EXPECT_EQ(wide.y, 540);
    // A square picture on a 16:9 screen: the full width, 562.5 rows rounded to 564.
    const auto square = Play::SkyBox::CropSize(1000, 1000, 1920, 1080);
    EXPECT_EQ(square.x, 1000);
    EXPECT_EQ(square.y, 564);
}

TEST(SkyBox, TheTextureIsTheCentreCropDarkenedUnlessLight) {
    // 8 x 8: white in the middle four rows, black above and below; a 2:1 screen crops those rows.
    Engine::Texture2D source(8, 8);
    auto raw = source.RawPixels();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t v = y >= 2 && y < 6 ? 255 : 0;
            std::uint8_t* p = raw.data() + (y * 8 + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    source.Apply(false, false);
    const auto dark = Play::SkyBox::CreateSkyBoxTexture(source, 2, 1, false);
    ASSERT_EQ(dark->Width(), 8);
    ASSERT_EQ(dark->Height(), 4);
    // Brightness of the whole source: half white, 0.2; factor 0.72.
    const auto pixels = dark->GetRawTextureData();
    EXPECT_EQ(pixels[0], 184); // 255 × 0.72 = 183.6
    EXPECT_EQ(pixels[3], 255);
    const auto light = Play::SkyBox::CreateSkyBoxTexture(source, 2, 1, true);
    EXPECT_EQ(light->GetRawTextureData()[0], 255);
}
