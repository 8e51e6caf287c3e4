// Tests of the pointer position in rectangle coordinates.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventData.h"
#include "src/Tweska/Utils/UIUtils.h"
#include "tests/support/DisplaySupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tweska::Utils {
namespace {

class InsidePos : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
        Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>()->SetScaleMode(
            Engine::CanvasScaleMode::ConstantPixelSize);
        // A 200 × 100 rectangle whose centre is 100 right of and 50 above the screen's centre.
        Engine::GameObject* go = Engine::GameObject::CreateUI("Target", canvas->GetTransform());
        rect_ = go->GetRectTransform();
        rect_->SetSizeDelta({200, 100});
        rect_->SetAnchoredPosition({100, 50});
        Engine::Application::Step();
    }
    void TearDown() override {
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        Engine::Application::Shutdown();
    }

    static Engine::PointerEventData At(Engine::Vector2 screen) {
        Engine::PointerEventData data(nullptr);
        data.Position = screen;
        return data;
    }

    Engine::RectTransform* rect_ = nullptr;
};

TEST_F(InsidePos, ScreenPointsBecomeRectangleCoordinates) {
    struct Case {
        Engine::Vector2 screen, local;
    };
    const Case cases[] = {
        {{1060, 590}, {0, 0}},      // the centre (the pivot)
        {{1090, 610}, {30, 20}},    // inside
        {{960, 540}, {-100, -50}},  // the bottom-left corner
        {{100, 100}, {-960, -490}}, // outside the rectangle still converts
    };
    for (const Case& c : cases) {
        const Engine::Vector2 local = UIUtils::GetInsidePos(rect_, At(c.screen));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.screen.x << ", " << c.screen.y;
    }
    // The same through the transform overload.
    const Engine::Transform* asTransform = rect_;
    const Engine::Vector2 local = UIUtils::GetInsidePos(asTransform, At({1090, 610}));
    EXPECT_NEAR(local.x, 30, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
}

TEST_F(InsidePos, UnconvertiblePointsGiveTheOrigin) {
    // A rectangle seen edge on: the pointer's ray never meets its plane.
    rect_->SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(UIUtils::GetInsidePos(rect_, At({1090, 610})), (Engine::Vector2{0, 0}));

    // A transform that is not a rectangle, and no rectangle at all.
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");
    EXPECT_EQ(UIUtils::GetInsidePos(plain->GetTransform(), At({1090, 610})), (Engine::Vector2{0, 0}));
    EXPECT_EQ(UIUtils::GetInsidePos(static_cast<const Engine::RectTransform*>(nullptr), At({1, 1})),
              (Engine::Vector2{0, 0}));
}

} // namespace
} // namespace Tweska::Utils
