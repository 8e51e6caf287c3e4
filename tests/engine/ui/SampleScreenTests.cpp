// Draws a sample screen through OpenGL (a scaled canvas, a nine-sliced panel, labels in two
// languages with rich text, a button, slider, toggle and dropdown, a scroll view of 50 rows under
// a soft mask, and a blurred panel over a picture), checks it at known pixels, saves it as a PNG,
// and clicks the button with scripted pointer input. Skipped when no OpenGL context can be made.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlDriver.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/GlSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace Engine {
namespace {

// Half of the 1920 × 1080 reference in both directions, so the canvas scale is 0.5 whichever axis
// decides it. Pixel and the pixel numbers written out in the tests rest on this size.
constexpr int Width = 960, Height = 540;

// Reference units (1920 × 1080) to window pixels of a canvas centred on the window at scale 0.5.
Vector2 Pixel(Vector2 canvasUnits) {
    // Both spaces have y pointing up, so no flip is needed: (-600, -400) lands at (480 - 300, 270
    // - 200) = (180, 70).
    return {Width / 2.0f + canvasUnits.x * 0.5f, Height / 2.0f + canvasUnits.y * 0.5f};
}

const Color PanelColor{0.15f, 0.16f, 0.2f, 1};
const Color RowA{0.9f, 0.5f, 0.2f, 1};
const Color RowB{0.3f, 0.7f, 0.4f, 1};
// Red less blue is +180 in the first colour and -180 in the second; the hue checks of the blurred
// panel tell the halves apart by the sign of that difference.
const Color32 Red{220, 40, 40, 255};
const Color32 Blue{40, 60, 220, 255};

using TestSupport::Near;

// Gives each test its own application in a hidden window, on a virtual clock that starts at 0.
// Tests build their scene first and then call Render, which advances the application and returns
// the window's pixels.
class SampleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        SdlDriverOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Resizable = false;
        std::string reason;
        std::unique_ptr<SdlDriver> driver = TestSupport::CreateHiddenGlDriver(options, reason);
        // The skip macro returns from SetUp at once, so the application is never initialised and
        // the test body doesn't run.
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason
                         << "); run under xvfb-run to draw the sample screen";
        // TearDown runs even after a skipped SetUp; this flag keeps it from shutting down an
        // application that was never started.
        started_ = true;
        Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Clock::SetVirtual(0);
        InputSystem::Install();
    }
    void TearDown() override {
        if (started_)
            Application::Shutdown();
    }

    // Steps the application the given number of times and returns the window as drawn by the last
    // step. With a count of 0 nothing is stepped and the image comes back empty.
    PixelImage Render(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            // The request has to come before the step whose picture is wanted. Its callback writes
            // to a local variable by reference, so it must have run by the time the loop ends.
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        return captured;
    }

    bool started_ = false;
};

// The picture behind everything: red on the left half of the window, blue on the right.
void MakePicture() {
    GameObject* cameraObject = GameObject::Create("Scene Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // Half the view's height in world units: the view is 5.4 high and, at 16:9, 9.6 wide, or 100
    // window pixels to a unit.
    camera->SetOrthographicSize(2.7f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    auto* blur = cameraObject->AddComponent<BlurSource>();
    blur->SetDownsample(1);
    blur->SetIterations(3);
    blur->SetOffset(2);
    auto texture = std::make_shared<Texture2D>(16, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            texture->SetPixel32(x, y, x < 8 ? Red : Blue);
    // Each texel covers 60 × 60 window pixels. Point sampling keeps the step from red to blue
    // sharp at x = 8 × 60 = 480, so a mixture of the two seen there comes from the blur and not
    // from texture filtering.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    auto* picture = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
    // At 16 / 9.6 texels a unit the sprite is 9.6 × 5.4 units, exactly the camera's view, and its
    // central pivot puts it in the middle.
    picture->SetSprite(Sprite::Create(texture, Rect(0, 0, 16, 9), {0.5f, 0.5f}, 16 / 9.6f));
}

TEST_F(SampleScreen, DrawsEveryKindOfWidgetAndAClickChangesALabel) {
    // The coordinates below hold only for a window of this width, so a different one ends the test
    // here.
    ASSERT_EQ(Platform::ScreenWidth(), Width);
    MakePicture();
    UIFactory::CreateEventSystem();
    Canvas* canvas = UIFactory::CreateCanvas("Sample Canvas");
    Transform* root = canvas->GetTransform();
    // Positions are relative to the parent: a widget at (0, 180) in the panel at (-600, 0) is at
    // (-600, 180) on the canvas, which is the form the probes use.
    auto place = [](Component* c, Vector2 position, Vector2 size) {
        RectTransform* rt = c->GetGameObject()->GetRectTransform();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
    };

    // A blurred panel over the picture's red and blue halves.
    auto* glass = GameObject::CreateUI("Glass", root)->AddComponent<TranslucentImage>();
    // Looked up by name, so MakePicture must have run before this line.
    glass->SetSource(GameObject::Find("Scene Camera")->GetComponent<BlurSource>());
    glass->SetSpriteBlending(0.2f);
    place(glass, {0, 300}, {600, 200});

    // The settings panel: nine-sliced, with labels, a button, a slider, a toggle and a dropdown.
    Image* panel = UIFactory::CreatePanel(root, PanelColor);
    // Covers x from -880 to -320 and y from -450 to 450 in canvas units; the corner probes are
    // measured from (-880, -450).
    place(panel, {-600, 0}, {560, 900});
    Transform* p = panel->GetTransform();
    Label* english = UIFactory::CreateLabel(p, "<b>Orvane</b> <color=#FFD000FF>settings</color>", 44);
    place(english, {0, 380}, {500, 70});
    Label* chinese = UIFactory::CreateLabel(p, "设置 <color=#00C8FFFF>音乐音量</color>", 44);
    chinese->SetLanguage("zh-Hans");
    place(chinese, {0, 300}, {500, 70});
    Button* button = UIFactory::CreateButton(p, "Apply");
    place(button, {0, 180}, {480, 80});
    Label* result = UIFactory::CreateLabel(p, "Not applied", 36);
    place(result, {0, 90}, {480, 60});
    // The handler keeps a plain pointer to the label, so the label must live as long as the button
    // can be clicked. Here both are children of the same panel.
    button->OnClick().Subscribe([result] { result->SetText("<color=#40FF40FF>Applied!</color>"); });
    Slider* slider = UIFactory::CreateSlider(p);
    place(slider, {0, 0}, {480, 40});
    // Half way puts the knob near x = -600 on the canvas, in the middle of a slider running from
    // -840 to -360. The probes at -760 and -440 therefore fall on either side of it.
    slider->SetValue(0.5f);
    Toggle* toggle = UIFactory::CreateToggle(p, "Vertical sync");
    place(toggle, {0, -90}, {480, 44});
    toggle->SetIsOn(true);
    Dropdown* dropdown = UIFactory::CreateDropdown(p, {"Windowed", "Full screen", "Borderless"});
    place(dropdown, {0, -190}, {480, 64});

    // A scroll view of 50 rows of 60 under a mask whose top and bottom edges fade over 24.
    ScrollRect* scroll = UIFactory::CreateScrollView(root);
    place(scroll, {600, -50}, {480, 800});
    scroll->GetGameObject()->GetComponent<Image>()->SetColor(PanelColor);
    scroll->Content()->GetGameObject()->GetComponent<VerticalLayoutGroup>()->SetSpacing(0);
    for (int i = 0; i < 50; ++i) {
        // Rows alternate from RowA at index 0, so the row labelled 1 has RowA and the row labelled
        // 2 has RowB.
        Image* row = UIFactory::CreatePanel(scroll->Content(), i % 2 ? RowB : RowA);
        row->SetSprite(nullptr);
        row->GetGameObject()->GetRectTransform()->SetSizeDelta({0, 60});
        Label* text = UIFactory::CreateLabel(row->GetTransform(), "Row " + std::to_string(i + 1), 28);
        text->GetRectTransform()->SetSizeDelta({200, 50});
        // Moves the text left of the row's middle, which leaves bare row colour at x = 750, where
        // the rows are probed.
        text->GetRectTransform()->SetAnchoredPosition({-80, 0});
    }

    const PixelImage image = Render(4);
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    const std::filesystem::path out = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "sample-screen.png";
    // Written before the colour checks, so a run in which they fail still leaves the picture to
    // look at.
    image.WritePng(out);
    // 960 / 1920 = 540 / 1080 = 0.5, which a float holds exactly, so plain equality works. If this
    // fails, the probes below read the wrong pixels too.
    EXPECT_EQ(canvas->ScaleFactor(), 0.5f);

    // The casts drop the fraction: the corner probe (-879, -449) maps to (40.5, 45.5) and reads
    // pixel (40, 45).
    auto at = [&](Vector2 units) {
        const Vector2 px = Pixel(units);
        return image.At(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    const Color32 panelColor = Color32::FromColor(PanelColor);
    struct Probe {
        const char* what;
        Vector2 units;
        Color32 expected;
    };
    // Each point is chosen clear of text and neighbouring widgets. The two corner probes read
    // pixels (40, 45) and (45, 50), only five apart each way, so together they bound the corner's
    // rounding. The scroll view's frame spans y from -450 to 350, and its two probes sit 3 units
    // inside those edges.
    const Probe probes[] = {
        {"the picture, left", {-160, -450}, Red},
        {"the picture, right", {160, -450}, Blue},
        {"the panel, below its widgets", {-600, -400}, panelColor},
        {"the panel's rounded corner lets the picture through", {-879, -449}, Red},
        {"just inside that corner", {-870, -440}, panelColor},
        {"the button, beside its label", {-820, 180}, Color32::FromColor(UIFactory::Style().control)},
        {"the slider's fill, left of the knob", {-760, 0}, Color32::FromColor(UIFactory::Style().accent)},
        {"the slider's track, right of the knob", {-440, 0}, Color32::FromColor(UIFactory::Style().control)},
        {"the first row, below the fade", {750, 300}, Color32::FromColor(RowA)},
        {"the second row", {750, 252}, Color32::FromColor(RowB)},
        {"the scroll view's frame above the mask", {600, 347}, panelColor},
        {"the scroll view's frame below the mask: rows there are clipped", {600, -447}, panelColor},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(Near(at(probe.units), probe.expected)) << probe.what;

    // The mask's soft top edge: the first row fades into the frame over 24 units (12 pixels).
    const Color32 faded = at({750, 336});
    // The two checks work as a pair: the pixel may match neither the row's colour nor the frame's,
    // so it has to be a mixture of them.
    EXPECT_FALSE(Near(faded, Color32::FromColor(RowA), 12)) << "faded";
    EXPECT_FALSE(Near(faded, panelColor, 12)) << "but not gone";

    // The blurred panel mixes the halves near their border; far from it, it keeps the side's hue.
    const Color32 border = at({0, 300}), left = at({-250, 300}), right = at({250, 300});
    // An even mix of the two colours is (130, 50, 130), well above 90 in red and blue. The allowed
    // difference of 70 leaves room for the sampled pixel, x = 480, being the first one on the blue
    // side.
    EXPECT_GT(border.r, 90);
    EXPECT_GT(border.b, 90);
    EXPECT_LT(std::abs(int(border.r) - int(border.b)), 70);
    // Unblurred, these differences would be 180. The samples lie 125 pixels from the border, and
    // the limit of 80 leaves room for the panel's own blending.
    EXPECT_GT(int(left.r) - int(left.b), 80);
    EXPECT_GT(int(right.b) - int(right.r), 80);

    // Both labels drew their rich-text colours: yellow in English, cyan in Chinese.
    auto countIn = [&](const Label* label, auto&& match) {
        // On this overlay canvas world corners are already window pixels, so Pixel isn't applied.
        // Corner 0 is the bottom left and corner 2 the top right; the English label gives x from
        // 55 to 305 and y from 442 to 477, ends excluded.
        const auto c = label->GetRectTransform()->GetWorldCorners();
        int n = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
                n += match(image.At(x, y)) ? 1 : 0;
        return n;
    };
    // The tag's colour is (255, 208, 0). The label's untagged white text fails the limit on blue,
    // so only tagged letters count.
    EXPECT_GT(countIn(english, [](Color32 c) { return c.r > 200 && c.g > 160 && c.b < 90; }), 40)
        << "yellow ink";
    // The tag's colour is (0, 200, 255); the limit on red shuts out the white letters before it.
    EXPECT_GT(countIn(chinese, [](Color32 c) { return c.b > 180 && c.g > 150 && c.r < 90; }), 40)
        << "cyan ink";
    // The two characters before the tag keep the label's own colour, so the tag must not spread to
    // the whole text.
    EXPECT_GT(countIn(chinese, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 40)
        << "white ink";
    // This zero is the baseline for the count after the click: the same filter must then find the
    // new text's (64, 255, 64).
    EXPECT_EQ(countIn(result, [](Color32 c) { return c.g > 200 && c.r < 120; }), 0) << "no green yet";

    // A scripted click on the button changes the result label.
    const auto corners = button->GetRectTransform()->GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    ScriptedInputSource script;
    // The frames rendered so far have moved the clock, so the script's times are set relative to
    // the present.
    const double now = Clock::NowSeconds();
    // Press and release happen at the same point, the button's centre at pixel (180, 360), with
    // the button held for 0.05 s between them.
    script.MouseMove(centre, now + 0.01)
        .MouseButton(0, true, centre, now + 0.05)
        .MouseButton(0, false, centre, now + 0.1);
    script.Attach();
    Application::RunUntil([&] { return script.Finished(); }, 30);
    // Two more frames run after the script has ended, and the second is captured, so the image
    // shows the label's new text.
    const PixelImage after = Render(2);
    EXPECT_EQ(result->Text(), "<color=#40FF40FF>Applied!</color>");
    int green = 0;
    const auto rc = result->GetRectTransform()->GetWorldCorners();
    for (int y = static_cast<int>(rc[0].y); y < static_cast<int>(rc[2].y); ++y)
        for (int x = static_cast<int>(rc[0].x); x < static_cast<int>(rc[2].x); ++x)
            green += after.At(x, y).g > 200 && after.At(x, y).r < 120 ? 1 : 0;
    EXPECT_GT(green, 40) << "the new text is drawn";
    after.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "sample-screen-clicked.png");
}

// A canvas drawn by a camera is part of that camera's picture, so the camera's blur source sees it;
// an overlay canvas over it shows the blur.
TEST_F(SampleScreen, CameraCanvasesDrawInTheirCameraAndItsBlurSeesThem) {
    GameObject* cameraObject = GameObject::Create("Popup Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    // Left at its default settings, unlike the source in MakePicture, so the limits below are
    // loose ones.
    auto* blur = cameraObject->AddComponent<BlurSource>();
    Canvas* popup = UIFactory::CreateCanvas("Popup", CanvasRenderMode::ScreenSpaceCamera);
    popup->SetWorldCamera(camera);
    popup->SetPlaneDistance(5);
    Image* square = UIFactory::CreatePanel(popup->GetTransform(), {1, 1, 1, 1});
    square->SetSprite(nullptr);
    square->GetRectTransform()->SetAnchoredPosition({-500, 0});
    square->GetRectTransform()->SetSizeDelta({200, 200});
    Canvas* overlay = UIFactory::CreateCanvas("Overlay");
    auto* glass = GameObject::CreateUI("Glass", overlay->GetTransform())->AddComponent<TranslucentImage>();
    glass->SetSource(blur);
    glass->SetSpriteBlending(0);
    // Same centre as the square but 320 units wide against 200, so the glass covers it with a
    // margin of 30 pixels on each side, where the spread of the blur can be seen.
    glass->GetRectTransform()->SetAnchoredPosition({-500, 0});
    glass->GetRectTransform()->SetSizeDelta({320, 320});

    const PixelImage image = Render(4);
    // Stops before any pixel is read if the capture never delivered an image.
    ASSERT_FALSE(image.Empty());
    image.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "camera-canvas.png");
    // The square: pixels 180..280 × 220..320, centred at (230, 270); the glass: 150..310 × 190..350.
    const Color32 centre = image.At(230, 270), glow = image.At(286, 270), beside = image.At(700, 270);
    EXPECT_GT(centre.r, 180) << "the square, through the blur";
    EXPECT_GT(glow.r, 5) << "blur spreads the square past its edge";
    EXPECT_LT(glow.r, 200);
    EXPECT_TRUE(Near(beside, {0, 0, 0, 255})) << "the camera's background";
    EXPECT_GT(blur->RenderCount(), 0);
}

// Nothing in this scene displays the blur, so the counts come from the source's own schedule. The
// cases share one source and run in order, which is why each compares the count with its value
// just before.
TEST_F(SampleScreen, BlurSourcesRenderAtMostAtTheirRateAndOnlyWhileEnabled) {
    MakePicture();
    auto* blur = GameObject::Find("Scene Camera")->GetComponent<BlurSource>();
    struct Case {
        const char* what;
        float rate;
        bool enabled;
        int frames;
        int renders;
    };
    const float always = std::numeric_limits<float>::infinity();
    // Ten renders in 60 frames at ten a second means that 60 frames make one second of virtual
    // time, or six frames to a render.
    const Case cases[] = {
        {"every frame", always, true, 30, 30},
        {"ten a second", 10, true, 60, 10},
        {"a rate of zero keeps the last picture", 0, true, 30, 0},
        {"disabled", always, false, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        blur->SetMaxUpdateRate(c.rate);
        blur->SetEnabled(c.enabled);
        const int before = blur->RenderCount();
        Application::RunFrames(c.frames);
        // The tolerance of one allows for where in the rate's interval a case begins, since the
        // source carries its state over from the case before.
        EXPECT_NEAR(blur->RenderCount() - before, c.renders, 1);
    }
    // Frozen, a request still renders once: a panel that takes its picture when it opens.
    blur->SetEnabled(true);
    blur->SetMaxUpdateRate(0);
    blur->RequestUpdate();
    // Read after the request, so the exact difference of 1 below shows that the render happens
    // during the frames that follow, and that the other nine add none.
    const int before = blur->RenderCount();
    Application::RunFrames(10);
    EXPECT_EQ(blur->RenderCount() - before, 1);
    // Ends the test on a null texture, since the next lines dereference it.
    ASSERT_NE(blur->BlurredTexture(), nullptr);
    // MakePicture's downsample of 1 halves each side, giving 480 × 270.
    EXPECT_EQ(blur->BlurredTexture()->Width(), Width / 2);
    EXPECT_EQ(blur->BlurredTexture()->Height(), Height / 2);
    // The covered area is counted in window pixels and stays the full window, though the texture
    // has half its size.
    EXPECT_EQ(blur->CoveredPixels(), (RectInt{0, 0, Width, Height}));
}

} // namespace
} // namespace Engine
