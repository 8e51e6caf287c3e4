// Tests of the circle-position, vector and visibility adapters and the scope helpers.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "src/Common/Components/CirclePositionAdapter.h"
#include "src/Common/Components/ScopedFunction.h"
#include "src/Common/Components/TweskaVisibleHelper.h"
#include "src/Common/Components/Vector3Adapter.h"

#include <gtest/gtest.h>

namespace Common::Components {
namespace {

class Components : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    }
    void TearDown() override { Engine::Application::Shutdown(); }
};

TEST_F(Components, CirclePositionAdapterPlacesItsRectangleOnTheCircle) {
    struct Case {
        float angle, radius;
        Engine::Vector2 offset, expected;
    };
    const Case cases[] = {
        {90, 100, {10, 0}, {10, 100}},
        {0, 50, {0, 0}, {50, 0}},
        {180, 20, {5, 5}, {-15, 5}},
    };
    for (const Case& c : cases) {
        auto* adapter = Engine::GameObject::CreateUI("Dot")->AddComponent<CirclePositionAdapter>();
        adapter->SetOffset(c.offset);
        adapter->SetRadius(c.radius);
        adapter->SetAngle(c.angle);
        const Engine::Vector2 at = adapter->GetGameObject()->GetRectTransform()->AnchoredPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.angle;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.angle;
    }
}

TEST_F(Components, Vector3AdapterStartsAtZeroAndHandsEachWriteOn) {
    Engine::Vector3 target{7, 8, 9};
    Vector3Adapter adapter([&](Engine::Vector3 v) { target = v; });
    EXPECT_EQ(adapter.Value().x, 0.0f);
    EXPECT_EQ(adapter.Value().z, 0.0f) << "the target's own value is never read";
    adapter.SetValue({1, 2, 3});
    EXPECT_EQ(target.y, 2.0f);
    EXPECT_EQ(adapter.Value().z, 3.0f);
}

TEST_F(Components, VisibleHelperIsTheObjectsActiveFlag) {
    auto* helper = Engine::GameObject::CreateUI("Thing")->AddComponent<TweskaVisibleHelper>();
    EXPECT_TRUE(helper->Visible());
    helper->SetVisible(false);
    EXPECT_FALSE(helper->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(helper->Visible());
}

TEST(ScopedFunction, AlsoReturnsItsSubjectLetAndRunCallOnce) {
    int value = 1;
    int& same = ScopedFunction::Also(value, [](int& v) { v += 1; });
    EXPECT_EQ(&same, &value);
    EXPECT_EQ(value, 2);
    ScopedFunction::Let(value, [](int& v) { v *= 10; });
    EXPECT_EQ(value, 20);
    EXPECT_EQ(ScopedFunction::Run([] { return 5; }), 5);
}

} // namespace
} // namespace Common::Components
