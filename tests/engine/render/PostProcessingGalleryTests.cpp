// The post-processing gallery: one known picture drawn through each effect of the stack and through
// a chain of screen filters, each frame saved as a PNG and checked at known pixels against the
// effect's formula; neutral settings change no pixel.
#include "RenderTestSupport.h"

#include "engine/render/PostProcessing.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace Engine {
namespace {

using RenderTest::GlRenderFixture;

constexpr int Width = 320, Height = 240;
constexpr Color32 Base{128, 77, 51, 255};
constexpr Color32 Patch{200, 50, 100, 255};
constexpr Color32 Black{0, 0, 0, 255};
constexpr Color32 White{255, 255, 255, 255};

// The picture: a warm base, a pink patch in the middle, a white spot up left and a black area on
// the right, one texel a pixel.
PixelImage Picture() {
    PixelImage image(Width, Height, Base);
    auto fill = [&](int x0, int y0, int x1, int y1, Color32 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.At(x, y) = c;
    };
    fill(140, 100, 180, 140, Patch);
    fill(60, 168, 72, 180, White);
    fill(220, 20, 300, 80, Black);
    return image;
}

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
Color32 Scaled(Color32 c, float k) {
    auto s = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * k)); };
    return {s(c.r), s(c.g), s(c.b), 255};
}
int DifferingPixels(const PixelImage& a, const PixelImage& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += !Near(a.pixels[i], b.pixels[i], 0);
    return n;
}

class PostProcessingGallery : public GlRenderFixture {
protected:
    PostProcessingGallery() {
        width_ = Width;
        height_ = Height;
    }
    void SetUp() override {
        GlRenderFixture::SetUp();
        if (!driver_)
            return;
        camera_ = RenderTest::MakeCamera(Height / 2.0f);
        auto texture = Texture2D::FromImage(Picture());
        texture->SetFilterMode(FilterMode::Point);
        auto* sprite = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
        sprite->SetSprite(Sprite::Create(texture, Rect(0, 0, Width, Height), {0.5f, 0.5f}, 1));
        auto* volumeObject = GameObject::Create("PostProcess");
        volume_ = volumeObject->AddComponent<PostProcessVolume>();
        volume_->SetIsGlobal(true);
    }

    PixelImage Render(const char* png) {
        PixelImage captured;
        for (int i = 0; i < 2; ++i) {
            if (i == 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        captured.WritePng(RenderTest::OutputPath(std::string("postfx-") + png + ".png"));
        return captured;
    }
    PostProcessLayer& Layer() {
        if (!layer_)
            layer_ = camera_->GetGameObject()->AddComponent<PostProcessLayer>();
        return *layer_;
    }
    template <typename T> T& Effect() {
        Layer();
        T& settings = volume_->Profile()->AddSettings<T>();
        settings.enabled.Override(true);
        return settings;
    }

    Camera* camera_ = nullptr;
    PostProcessVolume* volume_ = nullptr;
    PostProcessLayer* layer_ = nullptr;
};

TEST_F(PostProcessingGallery, WithoutEffectsThePictureIsDrawnAsItIs) {
    const PixelImage image = Render("plain");
    const PixelImage expected = Picture();
    EXPECT_EQ(DifferingPixels(image, expected), 0);
}

TEST_F(PostProcessingGallery, EveryEffectAtNeutralValuesChangesNoPixelAndDrawsNoPass) {
    Effect<Bloom>();
    Effect<ColorGrading>();
    Effect<ChromaticAberration>();
    Effect<LensDistortion>();
    Effect<Vignette>();
    Effect<DepthOfField>().focusDistance.Override(10); // the camera is 10 units from the picture
    // A volume that overrides values with the neutral ones, at half weight.
    auto* other = GameObject::Create("Neutral")->AddComponent<PostProcessVolume>();
    other->SetIsGlobal(true);
    other->SetWeight(0.5f);
    other->Profile()->AddSettings<ColorGrading>().saturation.Override(0);
    const PixelImage image = Render("neutral");
    EXPECT_EQ(DifferingPixels(image, Picture()), 0);
    EXPECT_EQ(Layer().LastPassCount(), 0);
    EXPECT_EQ(Graphics::LastFrameStats().blits, 0);
}

TEST_F(PostProcessingGallery, VignetteDarkensTheCornersByItsIntensity) {
    auto& v = Effect<Vignette>();
    v.intensity.Override(0.6f);
    v.smoothness.Override(0.5f);
    const PixelImage image = Render("vignette");
    for (const Vector2Int corner : {Vector2Int{0, 0}, Vector2Int{Width - 1, 0}, Vector2Int{0, Height - 1},
                                    Vector2Int{Width - 1, Height - 1}})
        EXPECT_TRUE(Near(image.At(corner.x, corner.y), Scaled(Base, 1 - 0.6f), 2))
            << corner.x << ", " << corner.y;
    EXPECT_TRUE(Near(image.At(160, 120), Patch, 0)); // the centre is untouched
    // Half way to the corner r = 0.5, the edge of the smooth band: still untouched.
    EXPECT_TRUE(Near(image.At(80, 60), Base, 0));
}

TEST_F(PostProcessingGallery, ColourGradingFollowsItsFormula) {
    struct Case {
        const char* name;
        std::function<void(ColorGrading&)> set;
    };
    const Case cases[] = {
        {"grading-grey", [](ColorGrading& g) { g.saturation.Override(-100); }},
        {"grading-filter",
         [](ColorGrading& g) {
             g.colorFilter.Override({1, 0.5f, 1, 1});
         }},
        {"grading-bright-contrast",
         [](ColorGrading& g) {
             g.brightness.Override(20);
             g.contrast.Override(30);
         }},
    };
    for (const Case& c : cases) {
        auto& grading = Effect<ColorGrading>();
        grading.ResetToDefaults();
        grading.enabled.Override(true);
        c.set(grading);
        const PixelImage image = Render(c.name);
        for (const Color32 colour : {Base, Patch, Black, White}) {
            const Color32 expected = Color32::FromColor(grading.Grade(colour.ToColor()));
            const Vector2Int at = colour == Base    ? Vector2Int{20, 20}
                                  : colour == Patch ? Vector2Int{160, 120}
                                  : colour == Black ? Vector2Int{260, 50}
                                                    : Vector2Int{66, 174};
            // The table has 32 steps a channel: 8-bit rounding of its entries and of the image.
            EXPECT_TRUE(Near(image.At(at.x, at.y), expected, 3)) << c.name << " at " << at.x << ", " << at.y;
        }
    }
    // Saturation −100 is grey.
    auto& grading = Effect<ColorGrading>();
    grading.ResetToDefaults();
    grading.enabled.Override(true);
    grading.saturation.Override(-100);
    const Color32 grey = Render("grading-grey").At(160, 120);
    EXPECT_LE(std::abs(grey.r - grey.g), 1);
    EXPECT_LE(std::abs(grey.g - grey.b), 1);
}

TEST_F(PostProcessingGallery, BloomLightsAroundTheBrightSpotAndLeavesDarkAreasAlone) {
    auto& bloom = Effect<Bloom>();
    bloom.intensity.Override(10);
    bloom.threshold.Override(0.8f);
    bloom.softKnee.Override(0); // the pink patch (brightest channel 0.78) stays below
    bloom.diffusion.Override(4);
    for (const bool fast : {false, true}) {
        bloom.fastMode.Override(fast);
        const PixelImage image = Render(fast ? "bloom-fast" : "bloom");
        const Color32 beside = image.At(56, 174), above = image.At(66, 184);
        EXPECT_GT(beside.r, Base.r + 10) << "fast " << fast;
        EXPECT_GT(beside.b, Base.b + 10) << "fast " << fast;
        EXPECT_GT(above.g, Base.g + 10) << "fast " << fast;
        EXPECT_TRUE(Near(image.At(260, 50), Black, 0)) << "fast " << fast;  // dark: below the threshold
        EXPECT_TRUE(Near(image.At(160, 120), Patch, 1)) << "fast " << fast; // far from the spot
        EXPECT_TRUE(Near(image.At(66, 174), White, 0)) << "fast " << fast;
    }
    // The colour tints the glow: a packed 0x00BE3F63 glows red more than green.
    bloom.fastMode.Override(false);
    bloom.color.Override(ColorFromPackedArgb(12468067));
    const Color32 tinted = Render("bloom-tinted").At(56, 174);
    EXPECT_GT(tinted.r - Base.r, 2 * (tinted.g - Base.g));
}

TEST_F(PostProcessingGallery, ChromaticAberrationShiftsRedAndBlueOutwardsOnly) {
    auto& aberration = Effect<ChromaticAberration>();
    aberration.intensity.Override(1);
    aberration.fastMode.Override(true);
    const PixelImage image = Render("chromatic-aberration");
    // At x = 60 the red tap reads (60 − 160) × 0.08 = 8 pixels towards the centre.
    const Color32 fringe = image.At(53, 174);
    EXPECT_EQ(fringe.r, 255);
    EXPECT_EQ(fringe.g, Base.g);
    EXPECT_TRUE(Near(image.At(160, 120), Patch, 0));
    aberration.fastMode.Override(false);
    const PixelImage spectral = Render("chromatic-aberration-spectral");
    EXPECT_TRUE(Near(spectral.At(160, 120), Patch, 0));
    EXPECT_GT(DifferingPixels(spectral, Picture()), 100);
}

TEST_F(PostProcessingGallery, LensDistortionBendsAroundTheCentre) {
    auto& lens = Effect<LensDistortion>();
    lens.intensity.Override(50);
    const PixelImage image = Render("lens-distortion");
    EXPECT_TRUE(Near(image.At(160, 120), Patch, 0));
    // A pixel p from the centre reads from p × (1 + 0.5 r²), r in screen units: the spot's centre
    // (66, 174), p = (−0.294, 0.225), moves towards the centre by the inverse of that.
    EXPECT_TRUE(Near(image.At(70, 171), White, 0));
    EXPECT_GT(DifferingPixels(image, Picture()), 1000);
    // The corner reads from outside the picture: black.
    EXPECT_TRUE(Near(image.At(0, 0), Black, 0));
}

TEST_F(PostProcessingGallery, DepthOfFieldBlursByTheCircleOfConfusion) {
    auto& dof = Effect<DepthOfField>();
    dof.focusDistance.Override(1);
    dof.aperture.Override(1.4f);
    const float radius = dof.CircleOfConfusionPixels(10, Height);
    EXPECT_NEAR(radius, 16.9f, 0.2f);
    const PixelImage image = Render("depth-of-field");
    EXPECT_LT(image.At(66, 174).r, 250);           // the spot spreads out
    EXPECT_GT(image.At(56, 174).g, Base.g + 10);   // over its surroundings
    EXPECT_TRUE(Near(image.At(100, 60), Base, 1)); // a flat area stays as it was
}

// Screen filters as the play's filter manager runs them: one temporary texture however many
// filters, passes alternating between it and the source, the last writing the destination.
class FilterChain final : public ImageEffect {
public:
    std::vector<std::shared_ptr<Material>> filters;
    int temporariesSeen = 0;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        if (filters.empty()) {
            Graphics::Blit(source, destination);
            return;
        }
        RenderTexture* temporary = RenderTexture::GetTemporary(source->Width(), source->Height());
        temporariesSeen = RenderTexture::TemporariesInUse();
        const Texture* from = source;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            RenderTexture* to = i + 1 == filters.size() ? destination : (i % 2 == 0 ? temporary : source);
            Graphics::Blit(from, to, filters[i].get());
            from = to;
        }
        RenderTexture::ReleaseTemporary(temporary);
    }
};

std::shared_ptr<Material> FilterMaterial(const char* name, const char* body) {
    const std::string source = std::string("// ") + name + R"(
uniform sampler2D _MainTex;
uniform float _Amount = 1.0;
uniform vec4 _Tint = vec4(1.0);
#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;
out vec2 v_TexCoord;
void main() {
    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);
    v_TexCoord = a_TexCoord;
}
#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    )" + body + R"(
    o_Color = c;
}
)";
    auto shader = Shader::Parse(name, source);
    EXPECT_TRUE(shader->IsSupported());
    return std::make_shared<Material>(shader);
}

TEST_F(PostProcessingGallery, AChainOfFiltersRunsBeforeThePostProcessingStack) {
    auto* chain = camera_->GetGameObject()->AddComponent<FilterChain>();
    auto invert = FilterMaterial("Invert", "c.rgb = mix(c.rgb, 1.0 - c.rgb, _Amount);");
    auto tint = FilterMaterial("Tint", "c.rgb *= _Tint.rgb;");
    auto swap = FilterMaterial("Swap", "c.rgb = c.brg;");
    invert->SetFloat("_Amount", 1);
    tint->SetColor("_Tint", {1, 0.5f, 1, 1});
    auto filtered = [](Color32 c) { // invert, then halve green
        return Color32{static_cast<std::uint8_t>(255 - c.r),
                       static_cast<std::uint8_t>((255 - c.g) / 2.0f + 0.5f),
                       static_cast<std::uint8_t>(255 - c.b), 255};
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Material>> filters;
        std::function<Color32(Color32)> expected;
    };
    const Case cases[] = {
        {"filters-two", {invert, tint}, filtered},
        // Three passes: the second one writes the camera's own image back.
        {"filters-three",
         {invert, tint, swap},
         [&](Color32 c) {
             const Color32 f = filtered(c);
             return Color32{f.b, f.r, f.g, 255};
         }},
    };
    for (const Case& c : cases) {
        chain->filters = c.filters;
        const PixelImage image = Render(c.name);
        EXPECT_TRUE(Near(image.At(160, 120), c.expected(Patch), 1)) << c.name;
        EXPECT_TRUE(Near(image.At(260, 50), c.expected(Black), 1)) << c.name;
        // The camera's own image and the chain's one temporary.
        EXPECT_EQ(chain->temporariesSeen, 2) << c.name;
    }
    // With a vignette the corner is the filtered base, darkened: the stack grades the filters' work.
    chain->filters = {invert, tint};
    auto& v = Effect<Vignette>();
    v.intensity.Override(0.5f);
    v.smoothness.Override(0.5f);
    const PixelImage image = Render("filters-then-vignette");
    EXPECT_TRUE(Near(image.At(0, 0), Scaled(filtered(Base), 0.5f), 2));
    EXPECT_TRUE(Near(image.At(160, 120), filtered(Patch), 1));
}

// A picture brighter than 1, as a filter chain or a camera drawing into half floats would give the
// stack: the camera's image with its white spot scaled by _Amount into a half-float texture, then
// drawn through the stack (by hand, so the stack reads the bright texture).
class BrightSource final : public ImageEffect {
public:
    std::shared_ptr<Material> scale;
    PostProcessLayer* layer = nullptr;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        RenderTexture* bright =
            RenderTexture::GetTemporary(source->Width(), source->Height(), 0, RenderTextureFormat::ARGBHalf);
        Graphics::Blit(source, bright, scale.get());
        layer->WantsImage();
        layer->OnRenderImage(bright, destination);
        RenderTexture::ReleaseTemporary(bright);
    }
};

TEST_F(PostProcessingGallery, BloomKeepsValuesAboveOneThroughItsChain) {
    auto& bloom = Effect<Bloom>();
    Layer().SetEnabled(false); // run by the bright source instead
    bloom.intensity.Override(0.5f);
    bloom.threshold.Override(1.0f); // nothing of an 8-bit picture is above it
    bloom.softKnee.Override(0);
    bloom.diffusion.Override(4);
    auto* source = camera_->GetGameObject()->AddComponent<BrightSource>();
    source->scale = FilterMaterial("Scale", "if (min(c.r, min(c.g, c.b)) > 0.99) c.rgb *= _Amount;");
    source->layer = layer_;
    // Beside the white spot (scaled to 1, 3 and 6) over the base; and the black area.
    struct Case {
        float scale;
        const char* name;
    };
    const Case cases[] = {{1, "bloom-hdr-1"}, {3, "bloom-hdr-3"}, {6, "bloom-hdr-6"}};
    int glow[3] = {};
    for (int i = 0; i < 3; ++i) {
        source->scale->SetFloat("_Amount", cases[i].scale);
        const PixelImage image = Render(cases[i].name);
        EXPECT_TRUE(Near(image.At(260, 50), Black, 0)) << cases[i].name;
        glow[i] = image.At(56, 174).b - Base.b;
    }
    // At scale 1 nothing is above the threshold; above it the glow grows with the spot's excess
    // (2 and 5 above the threshold), which a chain clipped at 1 would have lost.
    EXPECT_LE(glow[0], 1);
    EXPECT_GT(glow[1], 8);  // 14 through half floats
    EXPECT_GT(glow[2], glow[1] * 2); // 40; 13 against 9 through a chain clipped at 1
}

} // namespace
} // namespace Engine
