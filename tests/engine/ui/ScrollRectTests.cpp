// Tests of scroll views: dragging and the drag threshold over rows, inertia that comes to a stop,
// elastic and clamped edges, the wheel, normalized positions and scrollbars in sync.
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIFactory.h"

#include <cmath>

namespace Engine {
namespace {

// A 300×400 viewport at the screen's centre over a column of 20 rows of 100 (2000 tall, top-anchored).
class ScrollRectTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        scroll_ = UIFactory::CreateScrollView(canvas->GetTransform());
        scroll_->GetGameObject()->GetRectTransform()->SetSizeDelta({300 + 48, 400 + 16});
        content_ = scroll_->Content();
        content_->GetGameObject()->GetComponent<VerticalLayoutGroup>()->SetSpacing(0);
        for (int i = 0; i < 20; ++i) {
            Image* row = MakeImage("row " + std::to_string(i), content_, {0, 0}, {300, 100});
            auto* button = row->GetGameObject()->AddComponent<Button>();
            button->OnClick().Subscribe([this] { ++clicks_; });
        }
        Frames(2);
    }

    float ContentY() const { return content_->AnchoredPosition().y; }

    // Drags by dy over frames moves, one frame each, from the viewport's centre; returns the
    // content's y before the release.
    float Drag(float dy, int frames) {
        const Vector2 from{960, 540};
        MoveTo(from);
        Press(from);
        for (int i = 1; i <= frames; ++i)
            MoveTo(from + Vector2{0, dy * static_cast<float>(i) / static_cast<float>(frames)});
        const float held = ContentY();
        Release(from + Vector2{0, dy});
        return held;
    }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ScrollRectTest, LayoutGivesTheContentItsSizeAndTheBarItsLength) {
    EXPECT_NEAR(content_->GetRect().height, 2000, 0.01f);
    EXPECT_NEAR(scroll_->ViewBounds().height, 400, 0.01f);
    EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), 1, 1e-4f);
    ASSERT_NE(scroll_->VerticalScrollbar(), nullptr);
    EXPECT_NEAR(scroll_->VerticalScrollbar()->Size(), 0.2f, 1e-4f);
    EXPECT_NEAR(scroll_->VerticalScrollbar()->Value(), 1, 1e-4f);
}

TEST_F(ScrollRectTest, AFlingKeepsGoingThenInertiaStops) {
    // 150 units upwards in three frames: content moves up, then coasts.
    // The content followed the pointer from the press, threshold included.
    EXPECT_NEAR(Drag(150, 3), 150, 0.01f);
    const float afterDrag = ContentY();
    EXPECT_GT(afterDrag, 150) << "it coasts from the release on";
    EXPECT_EQ(clicks_, 0);
    EXPECT_GT(scroll_->Velocity().y, 1000);
    // It slows down every frame and comes to rest within a few seconds.
    float previousStep = 1e9f, previous = ContentY();
    int frames = 0;
    while (scroll_->Velocity().y != 0 && frames < 600) {
        Frames();
        const float step = ContentY() - previous;
        EXPECT_LE(step, previousStep + 1e-3f);
        previousStep = step;
        previous = ContentY();
        ++frames;
    }
    EXPECT_LT(frames, 360);
    const float rest = ContentY();
    Frames(10);
    EXPECT_EQ(ContentY(), rest);
    EXPECT_GT(rest, afterDrag + 100);
    EXPECT_LE(rest, 1600 + 0.01f);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsAtRelease) {
    scroll_->SetInertia(false);
    EXPECT_NEAR(Drag(150, 3), 150, 0.01f);
    const float afterDrag = ContentY();
    EXPECT_NEAR(afterDrag, 150, 0.01f);
    Frames(5);
    EXPECT_EQ(ContentY(), afterDrag);
    EXPECT_EQ(scroll_->Velocity(), Vector2{});
}

TEST_F(ScrollRectTest, EdgesResistDragsAndSpringBackOrHoldWhenClamped) {
    struct Case {
        const char* what;
        MovementType movement;
        float startNormalized;
        float start; // the content's y before the drag
        float drag;  // pointer movement, up positive
    };
    const Case cases[] = {
        {"elastic, past the top", MovementType::Elastic, 1, 0, -200},
        {"elastic, past the bottom", MovementType::Elastic, 0, 1600, 200},
        {"clamped, past the top", MovementType::Clamped, 1, 0, -200},
        {"clamped, past the bottom", MovementType::Clamped, 0, 1600, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll_->SetMovement(c.movement);
        scroll_->SetVerticalNormalizedPosition(c.startNormalized);
        scroll_->StopMovement();
        Frames();
        ASSERT_NEAR(ContentY(), c.start, 0.01f);
        const Vector2 from{960, 540};
        MoveTo(from);
        Press(from);
        for (int i = 1; i <= 4; ++i)
            MoveTo(from + Vector2{0, c.drag * static_cast<float>(i) / 4});
        const float held = ContentY();
        if (c.movement == MovementType::Clamped) {
            EXPECT_NEAR(held, c.start, 0.01f);
        } else {
            // Past the edge, but by less than the pointer moved.
            EXPECT_GT(std::fabs(held - c.start), 10);
            EXPECT_LT(std::fabs(held - c.start), std::fabs(c.drag) - 10);
            EXPECT_EQ(held > c.start, c.drag > 0);
        }
        Release(from + Vector2{0, c.drag});
        Frames(120);
        EXPECT_NEAR(ContentY(), c.start, 0.5f) << "back at the edge";
        EXPECT_EQ(scroll_->Velocity(), Vector2{});
    }
}

TEST_F(ScrollRectTest, TheWheelScrollsAndNormalizedPositionsMapTheRange) {
    scroll_->SetMovement(MovementType::Clamped);
    MoveTo({960, 540});
    // Turning the wheel towards the user shows rows further down.
    Input::QueueEvent(InputEvent::MouseWheel({0, -3}));
    Frames();
    EXPECT_NEAR(ContentY(), 150, 0.01f);
    Input::QueueEvent(InputEvent::MouseWheel({0, 10}));
    Frames();
    EXPECT_NEAR(ContentY(), 0, 0.01f);

    struct Case {
        float normalized;
        float contentY;
    };
    const Case cases[] = {{1, 0}, {0, 1600}, {0.5f, 800}, {0.25f, 1200}};
    for (const Case& c : cases) {
        scroll_->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(ContentY(), c.contentY, 0.01f) << c.normalized;
        EXPECT_NEAR(scroll_->VerticalNormalizedPosition(), c.normalized, 1e-4f);
        EXPECT_NEAR(scroll_->VerticalScrollbar()->Value(), c.normalized, 1e-4f);
    }
    // Moving the scrollbar moves the content.
    scroll_->VerticalScrollbar()->SetValue(0.75f);
    EXPECT_NEAR(ContentY(), 400, 0.01f);
    Vector2 reported{-1, -1};
    scroll_->OnValueChanged().Subscribe([&](Vector2 v) { reported = v; });
    scroll_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(reported.y, 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, ATapOnARowClicksItAndDoesNotScroll) {
    Click({960, 540});
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(ContentY(), 0);
}

} // namespace
} // namespace Engine
