// Draws the 2D fog through OpenGL over a known picture: pixels follow the mix towards the fog
// colour by density × colour alpha × the fog texture, density 0 changes nothing; saved as PNGs.
#include "RenderTestSupport.h"

#include "engine/render/Fog2D.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Engine {
namespace {

using RenderTest::GlRenderFixture;
using RenderTest::Near;

constexpr int Width = 320, Height = 240;

std::uint8_t Mix(std::uint8_t from, float to, float amount) {
    const float v = static_cast<float>(from) / 255 + (to - static_cast<float>(from) / 255) * amount;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

class FogRender : public GlRenderFixture {
protected:
    FogRender() {
        width_ = Width;
        height_ = Height;
    }
    PixelImage RenderFrames(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        return captured;
    }
};

TEST_F(FogRender, FogMixesThePlayFieldTowardsItsColourByDensity) {
    // The play field: red on the left half, dark blue on the right, over a grey clear colour.
    Camera* camera = RenderTest::MakeCamera(Height / 2.0f, {0.5f, 0.5f, 0.5f, 1});
    auto picture = std::make_shared<Texture2D>(2, 1);
    const Color32 red{220, 30, 30, 255}, blue{20, 40, 120, 255};
    picture->SetPixel32(0, 0, red);
    picture->SetPixel32(1, 0, blue);
    picture->SetFilterMode(FilterMode::Point);
    picture->Apply();
    auto* field = GameObject::Create("Field")->AddComponent<SpriteRenderer>();
    field->SetSprite(Sprite::Create(picture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 2.0f / 200));
    auto* fog = camera->GetGameObject()->AddComponent<Fog2D>();
    fog->SetColor({0.9f, 0.9f, 1.0f, 0.8f});

    const PixelImage clear = RenderFrames(1);
    EXPECT_TRUE(Near(clear.At(100, 120), red, 1)) << "density 0 leaves the picture as it is";
    EXPECT_TRUE(Near(clear.At(220, 120), blue, 1));
    EXPECT_TRUE(Near(clear.At(5, 5), {128, 128, 128, 255}, 1));

    struct Case {
        float density;
        const char* name;
    };
    for (const Case c : {Case{0.5f, "half"}, Case{1, "full"}, Case{3, "clamped"}}) {
        SCOPED_TRACE(c.name);
        fog->SetDensity(c.density);
        const PixelImage frame = RenderFrames(1);
        frame.WritePng(RenderTest::OutputPath(std::string("fog_") + c.name + ".png"));
        const float a = std::min(c.density, 1.0f) * 0.8f;
        for (auto [x, y, colour] : {std::tuple{100, 120, red}, std::tuple{220, 120, blue},
                                    std::tuple{5, 5, Color32{128, 128, 128, 255}}}) {
            const Color32 expected{Mix(colour.r, 0.9f, a), Mix(colour.g, 0.9f, a), Mix(colour.b, 1.0f, a),
                                   255};
            EXPECT_TRUE(Near(frame.At(x, y), expected, 2)) << x << ", " << y;
        }
    }

    // A fog texture shapes it: no fog where its red is 0 (left), all of it where it is 1.
    auto shape = std::make_shared<Texture2D>(2, 1);
    shape->SetPixel32(0, 0, {0, 0, 0, 255});
    shape->SetPixel32(1, 0, {255, 255, 255, 255});
    shape->SetFilterMode(FilterMode::Point);
    shape->Apply();
    fog->SetFogTexture(shape);
    fog->SetDensity(1);
    const PixelImage shaped = RenderFrames(1);
    shaped.WritePng(RenderTest::OutputPath("fog_textured.png"));
    EXPECT_TRUE(Near(shaped.At(100, 120), red, 1));
    EXPECT_TRUE(Near(shaped.At(220, 120),
                     {Mix(blue.r, 0.9f, 0.8f), Mix(blue.g, 0.9f, 0.8f), Mix(blue.b, 1, 0.8f), 255}, 2));

    // Switched off, the picture is untouched again.
    fog->SetEnabled(false);
    const PixelImage off = RenderFrames(1);
    EXPECT_TRUE(Near(off.At(220, 120), blue, 1));
}

} // namespace
} // namespace Engine
