// Tests of canvas placement: scale factors, nested rectangles under the scaler at several window
// sizes, camera canvases covering their camera's view, and the order of the UI update's elements.
#include "UITestSupport.h"

#include "engine/render/Camera.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

using UITest::Near;
using UITest::ScreenRect;

class CanvasTest : public UITest::UIFixture {};

TEST_F(CanvasTest, ScaleFactorFollowsTheModeAndTheScreen) {
    struct Case {
        const char* what;
        CanvasScaleMode mode;
        ScreenMatchMode match;
        float weight;
        Vector2 screen;
        float dpi;
        float expected;
    };
    const float third = 4.0f / 3.0f;
    const Case cases[] = {
        {"reference size",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1920, 1080},
         0,
         1},
        {"two thirds by width",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1280, 720},
         0,
         2.0f / 3},
        {"wide screen, width",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {2560, 1080},
         0,
         third},
        {"wide screen, height",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         {2560, 1080},
         0,
         1},
        {"half way is the geometric mean",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {3840, 1080},
         0,
         std::sqrt(2.0f)},
        {"expand takes the smaller ratio",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0,
         {2560, 1080},
         0,
         1},
        {"shrink takes the larger ratio",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Shrink,
         0,
         {2560, 1080},
         0,
         third},
        {"expand on a tall screen",
         CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0,
         {1920, 1440},
         0,
         1},
        {"physical points at 96 dpi",
         CanvasScaleMode::ConstantPhysicalSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {800, 600},
         96,
         third},
        {"physical points, dpi unknown",
         CanvasScaleMode::ConstantPhysicalSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {800, 600},
         0,
         third},
    };
    GameObject* go = GameObject::CreateUI("Scaler");
    auto* scaler = go->AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scaler->SetScaleMode(c.mode);
        scaler->SetScreenMatch(c.match);
        scaler->SetMatchWidthOrHeight(c.weight);
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen, c.dpi), c.expected, 1e-4f);
    }
    scaler->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    EXPECT_EQ(scaler->ComputeScaleFactor({123, 45}, 0), 2);
}

// A stretched panel with margins, a card pinned to its top-right corner and an icon stretched
// over the card's left half: their pixels at three window sizes, with the scaler matching height.
TEST_F(CanvasTest, NestedRectanglesFollowTheScalerAcrossWindowSizes) {
    Canvas* canvas = MakeCanvas("Canvas", 0, {1920, 1080});
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    RectTransform* panel = GameObject::CreateUI("Panel", canvas->GetTransform())->GetRectTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetOffsetMin({100, 50});
    panel->SetOffsetMax({-100, -50});
    RectTransform* card = GameObject::CreateUI("Card", panel)->GetRectTransform();
    card->SetAnchorMin({1, 1});
    card->SetAnchorMax({1, 1});
    card->SetPivot({1, 1});
    card->SetSizeDelta({300, 200});
    card->SetAnchoredPosition({-20, -20});
    RectTransform* icon = GameObject::CreateUI("Icon", card)->GetRectTransform();
    icon->SetAnchorMin({0, 0});
    icon->SetAnchorMax({0.5f, 1});
    icon->SetPivot({0, 0.5f});
    icon->SetSizeDelta({-10, -20});
    icon->SetAnchoredPosition({5, 0});

    struct Case {
        int width, height;
        float scale;
        Rect card, icon; // pixels
    };
    const float k = 2.0f / 3.0f;
    const Case cases[] = {
        {1920, 1080, 1, {1500, 810, 300, 200}, {1505, 820, 140, 180}},
        {1280, 720, k, {1500 * k, 810 * k, 300 * k, 200 * k}, {1505 * k, 820 * k, 140 * k, 180 * k}},
        {2560, 1080, 1, {2140, 810, 300, 200}, {2145, 820, 140, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetScreen(c.width, c.height);
        Frames();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        const Rect canvasPixels = ScreenRect(canvas->GetGameObject()->GetRectTransform());
        EXPECT_TRUE(Near(canvasPixels.Position(), {0, 0}, 0.05f));
        EXPECT_TRUE(Near(canvasPixels.Size(), {float(c.width), float(c.height)}, 0.05f));
        const Rect cardPixels = ScreenRect(card), iconPixels = ScreenRect(icon);
        EXPECT_TRUE(Near(cardPixels.Position(), c.card.Position(), 0.05f)) << "card";
        EXPECT_TRUE(Near(cardPixels.Size(), c.card.Size(), 0.05f)) << "card";
        EXPECT_TRUE(Near(iconPixels.Position(), c.icon.Position(), 0.05f)) << "icon";
        EXPECT_TRUE(Near(iconPixels.Size(), c.icon.Size(), 0.05f)) << "icon";
    }
}

TEST_F(CanvasTest, CameraCanvasCoversTheCameraViewAtItsPlaneDistance) {
    SetScreen(1280, 720);
    struct Case {
        const char* what;
        bool orthographic;
        float distance;
    };
    const Case cases[] = {
        {"orthographic", true, 50}, {"perspective", false, 100}, {"perspective, near", false, 10}};
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({3, -2, -20});
    cameraObject->GetTransform()->SetEulerAngles({0, 30, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("Canvas", 0, {1920, 1080});
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->SetOrthographic(c.orthographic);
        canvas->SetPlaneDistance(c.distance);
        Frames();
        const auto corners = canvas->GetGameObject()->GetRectTransform()->GetWorldCorners();
        const Vector3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
        const Vector3 topRight = camera->WorldToScreenPoint(corners[2]);
        EXPECT_TRUE(Near({bottomLeft.x, bottomLeft.y}, {0, 0}, 0.1f));
        EXPECT_TRUE(Near({topRight.x, topRight.y}, {1280, 720}, 0.1f));
        EXPECT_NEAR(bottomLeft.z, c.distance, 1e-3f);
        // The canvas is laid out in reference units whatever the camera.
        EXPECT_TRUE(Near(canvas->GetGameObject()->GetRectTransform()->GetRect().Size(), {1920, 1080}, 0.01f));
    }
    // Without its camera the canvas falls back to the screen.
    canvas->SetWorldCamera(nullptr);
    Frames();
    EXPECT_EQ(canvas->EffectiveRenderMode(), CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(Near(ScreenRect(canvas->GetGameObject()->GetRectTransform()).Size(), {1280, 720}, 0.05f));
}

TEST_F(CanvasTest, NestedCanvasesAreNotRootsAndOnlySortingOnesDrawAlone) {
    Canvas* root = MakeCanvas("Root");
    GameObject* child = GameObject::CreateUI("Child", root->GetTransform());
    auto* nested = child->AddComponent<Canvas>();
    EXPECT_TRUE(root->IsRootCanvas());
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    auto* image = child->AddComponent<Image>();
    Frames();
    // Without its own sorting the nested canvas's graphics draw with the root's.
    EXPECT_EQ(nested->BatchCount(), 0);
    ASSERT_EQ(root->DrawnGraphics().size(), 1u);
    EXPECT_EQ(root->DrawnGraphics()[0], image);
    nested->SetOverrideSorting(true);
    Frames();
    EXPECT_TRUE(root->DrawnGraphics().empty());
    ASSERT_EQ(nested->DrawnGraphics().size(), 1u);
    EXPECT_EQ(nested->BatchCount(), 1);
    // Disabling the root makes the nested canvas a root of its own.
    root->SetEnabled(false);
    EXPECT_TRUE(nested->IsRootCanvas());
    Frames();
    EXPECT_EQ(nested->DrawnGraphics().size(), 1u);
}

// An update element that writes its calls into a shared log ("L" layout complete, "M" before
// mesh rebuild) and may run code from its layout call.
class LoggedElement : public ICanvasElement {
public:
    LoggedElement(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void LayoutComplete() override {
        log_.push_back("L" + name_);
        if (onLayout)
            onLayout();
    }
    void BeforeMeshRebuild() override { log_.push_back("M" + name_); }
    std::function<void()> onLayout;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Elements are called in registration order; within an update an element removed by another's
// call is not called again, and one added is first called by the next pass.
TEST_F(CanvasTest, UpdateElementsRunInRegistrationOrderThroughRemovalsAndAdditions) {
    std::vector<std::string> log;
    LoggedElement a("a", log), b("b", log), c("c", log), d("d", log), e("e", log);
    for (LoggedElement* element : {&a, &b, &c, &d})
        Canvas::RegisterCanvasElement(element);
    Canvas::RegisterCanvasElement(&b); // a second registration changes nothing
    b.onLayout = [&] {
        Canvas::UnregisterCanvasElement(&c);
        Canvas::RegisterCanvasElement(&e);
        // Taken out and put back: now after e.
        Canvas::UnregisterCanvasElement(&a);
        Canvas::RegisterCanvasElement(&a);
    };
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(log, (std::vector<std::string>{"La", "Lb", "Ld", "Mb", "Md", "Me", "Ma"}));
    log.clear();
    b.onLayout = nullptr;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(log, (std::vector<std::string>{"Lb", "Ld", "Le", "La", "Mb", "Md", "Me", "Ma"}));
    for (LoggedElement* element : {&a, &b, &d, &e})
        Canvas::UnregisterCanvasElement(element);
    Canvas::UnregisterCanvasElement(&c); // unregistered already: nothing
    log.clear();
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(log.empty());
}

// Many removals between updates (the list is compacted when more than half are holes) keep the
// order of those left and of those added after them.
TEST_F(CanvasTest, UpdateElementsKeepTheirOrderWhenManyAreRemoved) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<LoggedElement>> elements;
    for (int i = 0; i < 300; ++i) {
        elements.push_back(std::make_unique<LoggedElement>(std::to_string(i), log));
        Canvas::RegisterCanvasElement(elements.back().get());
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0)
            expected.push_back("L" + std::to_string(i));
        else
            Canvas::UnregisterCanvasElement(elements[static_cast<std::size_t>(i)].get());
    }
    for (int i = 300; i < 400; ++i) {
        elements.push_back(std::make_unique<LoggedElement>(std::to_string(i), log));
        Canvas::RegisterCanvasElement(elements.back().get());
        expected.push_back("L" + std::to_string(i));
    }
    // Registered again after the new ones.
    Canvas::RegisterCanvasElement(elements[1].get());
    expected.push_back("L1");
    Canvas::ForceUpdateCanvases();
    const std::vector<std::string> layout(log.begin(), log.begin() + static_cast<long>(log.size() / 2));
    EXPECT_EQ(layout, expected);
    for (const auto& element : elements)
        Canvas::UnregisterCanvasElement(element.get());
}

} // namespace
} // namespace Engine
