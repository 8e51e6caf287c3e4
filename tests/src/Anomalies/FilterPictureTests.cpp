// Every screen filter drawn through OpenGL over one known play-field picture at a fixed value set
// (a PNG each and a contact sheet in the test output folder), checked at known pixels; Disabled
// passes the picture through; three filters chained in priority order equal applying them one by
// one. Skipped where no OpenGL context can be made (run under xvfb-run).
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Filters/ShaderTester.h"
#include "src/Anomalies/Timing/FilterBridge.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using namespace Anomalies::Filters;
using Engine::Color;
using Engine::Color32;
using Engine::Vector4;

// The camera set up in the fixture shows exactly this many world units at one pixel per unit, so
// texture pixel (x, y) lands on screen pixel (x, y). Both numbers are even because the contact
// sheet halves them.
constexpr int Width = 320, Height = 180;

// The play field: a dark blue gradient, a bright band where the notes run, a white judgement line,
// red and green notes.
std::shared_ptr<Engine::Texture2D> PlayFieldPicture() {
    // Rows count from the bottom, as in the rendered images, so the positions checked by the tests
    // can be read straight off the conditions below.
    auto texture = std::make_shared<Engine::Texture2D>(Width, Height);
    std::vector<Color32> pixels(static_cast<std::size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The channels stay within a byte over the whole picture: red ends at 20 + 319 / 8 =
            // 59 and green at 30 + 179 / 4 = 74. At (10, 10) the integer divisions give 20 + 1 and
            // 30 + 2, hence the (21, 32, 90) expected later.
            Color32 c{static_cast<std::uint8_t>(20 + x / 8), static_cast<std::uint8_t>(30 + y / 4), 90, 255};
            if (y >= 60 && y < 120)
                c = {static_cast<std::uint8_t>(60 + x / 4), 70, 140, 255};
            // Later conditions overwrite earlier ones, so this line replaces the band on rows 88
            // to 91.
            if (y >= 88 && y < 92)
                c = {250, 250, 250, 255};
            // The notes lie on rows 100 to 109 and 70 to 79, clear of the white line, so neither
            // hides it. The left one is red and the right one green, chosen by the side of x =
            // 160.
            if ((x >= 80 && x < 100 && y >= 100 && y < 110) || (x >= 200 && x < 220 && y >= 70 && y < 80))
                c = x < 160 ? Color32{230, 40, 40, 255} : Color32{40, 220, 80, 255};
            pixels[static_cast<std::size_t>(y) * Width + x] = c;
        }
    }
    texture->SetPixels32(pixels);
    // Point sampling returns one texel without blending its neighbours, which keeps the note and
    // line edges exact enough to compare pixel by pixel.
    texture->SetFilterMode(Engine::FilterMode::Point);
    texture->Apply();
    return texture;
}

// Values that make each filter show (the others keep their defaults).
const std::map<std::string, std::vector<std::pair<std::string, FilterValue>>>& ShownValues() {
    // Built once on the first call and shared by all tests. The inner names must match values the
    // filter declares, since Prepare looks each of them up on the filter.
    static const std::map<std::string, std::vector<std::pair<std::string, FilterValue>>> values{
        {"ColorGlitch", {{"_Strength", 1.0f}, {"_Intensity", 1.0f}, {"_uTime", 0.3f}, {"_Color", Color{1, 0, 1, 1}}}},
        {"ContrastyAngeles", {{"_Process", 1.0f}, {"_Warp", 0.5f}, {"_HighLightPosition", 0.1f}}},
        {"Curtain", {{"_Opacity", 1.0f}}},
        {"FishEye", {{"_Intensity", 1.5f}}},
        {"GlitchLines", {{"_Value", 0.6f}}},
        {"GlitchOffsets", {{"_Value", 0.5f}, {"_Scale", 20.0f}, {"_Intensity", 0.2f}}},
        {"GrayScale", {{"_Intensity", 1.0f}}},
        {"OldTV", {{"_Intensity", 1.0f}}},
        {"Outline", {{"_Opacity", 1.0f}}},
        {"OutLineDissolve", {{"_Opacity", 1.0f}, {"_Range", 0.3f}}},
        {"PhantomGlow", {{"_Radius", 1.0f}, {"_Intensity", 0.8f}}},
        {"Pixelize", {{"_PixelResolution", 40.0f}}},
        {"RadialGlow", {{"_Radius", 2.0f}, {"_Opacity", 1.0f}, {"_Color", Color{1, 0.8f, 0.4f, 1}}}},
        {"ShockWave", {{"_Position", 0.3f}, {"_Intensity", 0.5f}, {"_Center", Vector4{0.5f, 0.5f, 0, 0}}}},
        {"SineWarp", {{"_WarpStrength", 0.04f}, {"_Opacity", 1.0f}}},
        {"Threshold", {{"_Threshold0", 0.2f}, {"_Color0", Color{0, 0, 0.5f, 1}}, {"_Color1", Color{0.8f, 0.2f, 0.2f, 1}}}},
        {"Vignette", {{"_Vignette0", 0.6f}, {"_Vignette1", 0.2f}}},
        {"ExampleCustomFilter", {{"_Intensity", 1.0f}}},
        {"CompressFilter", {{"_Strength", 1.0f}, {"_Color", Color{1, 0.9f, 0.7f, 1}}}},
        {"Dissolve", {{"_Value", 0.5f}}},
        {"BlindsInvert", {{"_Intensity", 1.0f}, {"_Range", 0.5f}}},
        {"Nebula", {{"_Intensity", 1.0f}}},
        {"HeavyRain", {{"_Intensity", 1.0f}, {"_Layers", 3.0f}}},
        {"SunShine", {{"_Opacity", 1.0f}}},
        {"WarpCloud", {{"_Intensity", 1.0f}}},
        {"AbstractRelief", {{"_Opacity", 1.0f}}},
        {"RandomGlitch", {{"_Threshold", 0.5f}, {"_OffsetX", 0.1f}, {"_OffsetY", 0.05f}}},
        {"Ripple1", {{"_Pos", Vector4{0.5f, 0.5f, 0.2f, 1}}}},
        {"Tear", {{"_Strength", 1.0f}}},
    };
    return values;
}

// Holds one scene: an orthographic camera carrying the filter manager, and a sprite that fills the
// view. A test calls Prepare, then Render, then Clear, and may swap the sprite's picture with Show
// in between.
class FilterPicture : public TestSupport::PictureTest {
protected:
    FilterPicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        // Without a context the three pointers below stay null, so each test repeats this check
        // before it touches the scene.
        if (!Started())
            return;
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Charts::BeatmapLoader::Delay = 0;
        // The audio time of 1 lies inside the window from 0 to 100 that Prepare gives its filters.
        // Moving either one apart from the other would take the filters out of their active time.
        Audio::AudioTimeUpdater::SetTime(1);
        camera = Engine::GameObject::Create("Camera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<Engine::Camera>();
        cam->SetOrthographic(true);
        // The orthographic size is half the view's height: 90 units up and 90 down make 180 units
        // for 180 pixels. Any other value would scale the sprite and shift the checked pixels.
        cam->SetOrthographicSize(Height / 2.0f);
        cam->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        cam->SetBackgroundColor({0, 0, 0, 1});
        field = Engine::GameObject::Create("Field")->AddComponent<Engine::SpriteRenderer>();
        Show(PlayFieldPicture());
        manager = camera->AddComponent<FilterManager>();
    }
    void Show(std::shared_ptr<Engine::Texture2D> picture) {
        // Set here as well because pictures made by ToTexture come without a filter mode of their
        // own choosing.
        picture->SetFilterMode(Engine::FilterMode::Point);
        // The rectangle covers a full Width by Height picture, the middle pivot centres it under
        // the camera, and the last argument is one pixel per unit. A picture of another size would
        // not fit this rectangle.
        field->SetSprite(Engine::Sprite::Create(picture, Engine::Rect(0, 0, Width, Height), {0.5f, 0.5f}, 1.0f));
    }
    // Prepares a filter by name with its shown values over the whole test.
    CustomFilter* Prepare(const std::string& name, const std::string& key) {
        // The key tells prepared filters apart in the manager, so several can be active together,
        // as in the chain test.
        BaseFilter* filter =
            manager->PrepareFilter(Anomalies::Timing::FilterBridge::GetFilterType(name), key, {}, 0, 100);
        // The values are written straight into currentValue after preparation, with no value
        // controls involved. A filter missing from the table is left as it was prepared.
        if (const auto it = ShownValues().find(name); it != ShownValues().end())
            for (const auto& [value, v] : it->second)
                filter->Value(value).currentValue = v;
        // Gives null when the filter is of another kind, which is why the first test asserts the
        // result before using its material.
        return dynamic_cast<CustomFilter*>(filter);
    }
    void Clear() {
        // Run after every picture, so that the next one shows only the filters prepared for it and
        // a key can be used again.
        for (auto& [name, filter] : manager->Filters)
            filter->Dispose();
        manager->ResetPipeline();
    }
    // Null until SetUp has run with a context. The fixture never deletes these objects itself.
    Engine::GameObject* camera = nullptr;
    Engine::SpriteRenderer* field = nullptr;
    FilterManager* manager = nullptr;
};

std::shared_ptr<Engine::Texture2D> ToTexture(const Engine::PixelImage& image) {
    // Keeps the size and row order of the rendered image, so showing the texture reproduces the
    // image upright and in place. The chain test depends on this to feed one filter's output to
    // the next.
    auto texture = std::make_shared<Engine::Texture2D>(image.width, image.height);
    texture->SetPixels32(std::span<const Color32>(image.pixels.data(), image.pixels.size()));
    texture->Apply();
    return texture;
}

// Counts pixels whose red, green and blue differences add up to more than 12; alpha is not
// compared. Four steps in each channel make 12 and still count as equal, which absorbs rounding.
// The second image must have at least as many pixels as the first.
int Changed(const Engine::PixelImage& a, const Engine::PixelImage& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color32 p = a.pixels[i], q = b.pixels[i];
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 12)
            ++n;
    }
    return n;
}

TEST_F(FilterPicture, EachFilterDrawsOverThePlayFieldAndDisabledPassesItThrough) {
    if (!Started())
        return;
    const Engine::PixelImage original = Render(2);
    SavePng(original, "field.png");
    // From the bottom: the dark gradient at (10, 10), the band at (40, 70), the line at (160, 90).
    ASSERT_TRUE(TestSupport::Near(original.At(10, 10), {21, 32, 90, 255}, 2));
    ASSERT_TRUE(TestSupport::Near(original.At(160, 90), {250, 250, 250, 255}, 2));

    // Six by five cells of 160 by 90 give a sheet of 960 by 450 with room for 30 filters. A 31st
    // would get row 4 - 5 = -1, below the sheet, so the size must grow with the list of names.
    Engine::PixelImage sheet(Width / 2 * 6, Height / 2 * 5, {0, 0, 0, 255});
    int index = 0;
    for (const std::string_view bridged : Anomalies::Timing::FilterBridge::Names()) {
        const std::string name(bridged);
        // Skipped names take no cell, because the index only advances after a picture has been
        // placed.
        if (name == "BloomPostProcess" || name == "TestPostProcessFilter")
            continue;
        SCOPED_TRACE(name);
        CustomFilter* filter = Prepare(name, name);
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->Material, nullptr);
        const Engine::PixelImage picture = Render(2);
        SavePng(picture, "filter_" + name + ".png");
        // The limit is 320 * 180 / 200 = 288 pixels, so a filter must alter more than half a
        // percent of the picture to pass.
        EXPECT_GT(Changed(original, picture), Width * Height / 200) << "the filter shows";
        // Disabled: the same picture as without filters.
        manager->Disabled = true;
        const Engine::PixelImage disabled = Render(1);
        EXPECT_EQ(Changed(original, disabled), 0);
        // Stricter than the count above, which forgives small differences: here the pixel on the
        // white line must match with no tolerance.
        EXPECT_TRUE(TestSupport::Near(disabled.At(160, 90), original.At(160, 90), 0));
        // Has to be switched back before the next round, or every later filter would be passed
        // over and fail the check that it shows.
        manager->Disabled = false;
        // Half size on the contact sheet: six across.
        const int ox = (index % 6) * Width / 2, oy = (4 - index / 6) * Height / 2;
        // Takes every second pixel in both directions. Since rows count from the bottom, the first
        // filter goes to the top left: index 0 starts at (0, 360), and index 7 at (160, 270).
        for (int y = 0; y < Height / 2; ++y)
            for (int x = 0; x < Width / 2; ++x)
                sheet.At(ox + x, oy + y) = picture.At(x * 2, y * 2);
        ++index;
        Clear();
    }
    SavePng(sheet, "filters_contact_sheet.png");
}

TEST_F(FilterPicture, SimpleFiltersGiveTheirExactPixels) {
    if (!Started())
        return;
    // Expected pixels are computed from this render rather than written down, so they follow the
    // play field if its colours change.
    const Engine::PixelImage original = Render(2);
    struct Case {
        const char* name;
        int x, y;
        // The expected pixel from the original one.
        std::function<Color32(Color32)> expected;
    };
    // Traced for two checked pixels: (21, 32, 90) gives 6.28 + 18.78 + 10.26 = 35.3, so gray 35,
    // and the red note (230, 40, 40) gives 96.8, so gray 97. The first is 0.14 of full white,
    // which also puts it below the 0.2 of the Threshold case.
    const auto luma = [](Color32 c) {
        const float l = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
        const auto v = static_cast<std::uint8_t>(std::lround(l));
        return Color32{v, v, v, 255};
    };
    const std::vector<Case> cases{
        {"GrayScale", 10, 10, luma},
        {"GrayScale", 90, 105, luma},
        {"ExampleCustomFilter", 90, 105,
         [](Color32 c) { return Color32{static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
                                        static_cast<std::uint8_t>(255 - c.b), 255}; }},
        // The centre is inside the vignette's clear radius, a corner is black.
        {"Vignette", 160, 100, [](Color32 c) { return c; }},
        {"Vignette", 0, 0, [](Color32) { return Color32{0, 0, 0, 255}; }},
        // Luma below 0.2: _Color0; the white line: _Color2.
        {"Threshold", 10, 10, [](Color32) { return Color32{0, 0, 128, 255}; }},
        {"Threshold", 160, 90, [](Color32) { return Color32{255, 255, 255, 255}; }},
        // The fish eye keeps its centre.
        {"FishEye", 160, 90, [](Color32 c) { return c; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        Prepare(c.name, c.name);
        const Engine::PixelImage picture = Render(2);
        // Two steps per channel are allowed for rounding between the shader's floats and bytes,
        // such as 0.5 * 255 = 127.5 against the expected 128.
        EXPECT_TRUE(TestSupport::Near(picture.At(c.x, c.y), c.expected(original.At(c.x, c.y)), 2));
        Clear();
    }
}

TEST_F(FilterPicture, AChainInPriorityOrderEqualsTheFiltersOneByOne) {
    if (!Started())
        return;
    // Prepared out of order; drawn Dissolve (−0.1), GrayScale (0), Outline (1).
    const std::vector<std::string> order{"Dissolve", "GrayScale", "Outline"};
    // Preparation runs exactly against the drawing order. Drawing in the order of preparation
    // would give the reversed picture, which the end of this test shows to be different.
    Prepare("Outline", "c");
    Prepare("GrayScale", "b");
    Prepare("Dissolve", "a");
    const Engine::PixelImage chained = Render(2);
    SavePng(chained, "chain.png");
    Clear();
    // Rendered after Clear, so the step-by-step pass starts from the bare field.
    Engine::PixelImage step = Render(2);
    for (const std::string& name : order) {
        // The result so far becomes the field that the next filter draws over. Each step is stored
        // as bytes in between, unlike a single pass through the chain, and the tolerance in
        // Changed covers that rounding.
        Show(ToTexture(step));
        Prepare(name, name);
        step = Render(2);
        Clear();
    }
    SavePng(step, "chain_one_by_one.png");
    EXPECT_EQ(Changed(chained, step), 0);
    // The other order is another picture: the order is the priority's.
    Show(PlayFieldPicture());
    // The field must be shown again first, because the loop above left it holding a filtered
    // picture.
    Engine::PixelImage reverse = Render(2);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Show(ToTexture(reverse));
        Prepare(*it, *it);
        reverse = Render(2);
        Clear();
    }
    // One differing pixel is enough, as this only has to prove that the three filters do not
    // commute.
    EXPECT_GT(Changed(chained, reverse), 0);
}

} // namespace

// The shader tester draws the camera image through the test shader at full strength (the picture
// inverted); without its shader it copies the image unchanged, frame after frame.
TEST_F(FilterPicture, TheShaderTesterInvertsThroughTheTestShaderAndPassesThroughWithoutIt) {
    if (!Started())
        return;
    // Taken before the tester is added, so both halves of the test compare with an untouched
    // image.
    const Engine::PixelImage original = Render(2);
    auto* tester = camera->AddComponent<ShaderTester>();
    const Engine::PixelImage inverted = Render(2);
    SavePng(inverted, "shader_tester.png");
    ASSERT_NE(tester->shader, nullptr);
    ASSERT_NE(tester->Material(), nullptr);
    EXPECT_FLOAT_EQ(tester->Material()->GetFloat("_Intensity"), 1.0f);
    // The points cover the gradient, the band twice and the white line, so dark and bright inputs
    // are both inverted; the line's 250 must become 5.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{40, 70}, std::pair{160, 90}, std::pair{90, 75}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const Color32 o = original.At(x, y);
        EXPECT_TRUE(TestSupport::Near(inverted.At(x, y),
                                      {static_cast<std::uint8_t>(255 - o.r), static_cast<std::uint8_t>(255 - o.g),
                                       static_cast<std::uint8_t>(255 - o.b), 255},
                                      2));
    }
    // Removed at once, so that the second tester works on the plain camera image and not on an
    // inverted one.
    Engine::Object::DestroyImmediate(tester);

    // The path is replaced after the component is added but before the first render, so the tester
    // must not have loaded its default shader by then.
    auto* missing = camera->AddComponent<ShaderTester>();
    missing->ShaderPath = "Shaders/NoSuchShader";
    // Several renders in a row show that a failed load stays harmless and is not only handled on
    // the first frame.
    for (int frame = 0; frame < 3; ++frame) {
        const Engine::PixelImage copied = Render(1);
        EXPECT_EQ(Changed(original, copied), 0) << "frame " << frame;
    }
    EXPECT_EQ(missing->shader, nullptr);
    EXPECT_EQ(missing->Material(), nullptr);
}
