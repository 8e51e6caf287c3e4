// Scrolling a scroll view to one of its content's children: the normalised position from the
// child's place between the first and last active children, after the waits for an active view
// and known sizes.
#include "src/General/GridView/VexGridView.h"

#include "QuentaFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace {

// Lays out a scroll view with evenly spaced items, starts a navigation to one of them and steps
// frames until the returned task completes, then compares the view's normalised position. Build
// fills scroll and items, so a test calls it before touching either. The task advances only while
// frames run, which lets a test hold it back by hiding the view or taking away a size and then
// release it.
class ScrollRectNavigatorTest : public QuentaTest::EngineFixture {
protected:
    // scroll > viewport > content > count items of 100 × 100, placed along the axis.
    void Build(bool horizontal, int count) {
        auto* scrollObject = Engine::GameObject::CreateUI("Scroll");
        scrollObject->GetRectTransform()->SetSizeDelta({400, 300});
        scroll = scrollObject->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(!horizontal);
        auto* viewport = Engine::GameObject::CreateUI("Viewport", scrollObject->GetTransform());
        viewport->GetRectTransform()->SetSizeDelta({400, 300});
        auto* content = Engine::GameObject::CreateUI("Content", viewport->GetTransform());
        // The content is as long as count steps of 200 across or 100 down: five columns or ten
        // rows both give 1000, more than the 400 × 300 viewport.
        content->GetRectTransform()->SetSizeDelta(horizontal ? Engine::Vector2{200.0f * count, 300}
                                                             : Engine::Vector2{400, 100.0f * count});
        scroll->SetContent(content->GetRectTransform());
        scroll->SetViewport(viewport->GetRectTransform());
        for (int i = 0; i < count; ++i) {
            auto* item = Engine::GameObject::CreateUI("Item", content->GetTransform());
            item->GetRectTransform()->SetSizeDelta({100, 100});
            // Rows go towards negative y, so the first child is the top one. The distance from
            // first to last is count - 1 steps: 900 for ten rows, 800 for five columns.
            item->GetTransform()->SetLocalPosition(horizontal ? Engine::Vector3{200.0f * i, 0, 0}
                                                              : Engine::Vector3{0, -100.0f * i, 0});
            items.push_back(item);
        }
    }
    Engine::ScrollRect* scroll = nullptr;
    // In child order, so items[i] lies i steps from the first.
    std::vector<Engine::GameObject*> items;
};

TEST_F(ScrollRectNavigatorTest, AVerticalViewScrollsToTheChildsShareOfTheSpan) {
    Build(false, 10);
    auto task = General::ScrollRectNavigator::Navigate(items[3]);
    Frames(2);
    ASSERT_TRUE(task.IsCompleted());
    // Vertical positions run from 1 at the top to 0 at the bottom. The fourth row is 300 of 900
    // down, so 1 - 0.333 = 0.667.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 900.0f, 1e-4f);
}

TEST_F(ScrollRectNavigatorTest, AHorizontalViewWaitsUntilItIsActiveAndTheSizesAreKnown) {
    Build(true, 5);
    // Both obstacles are in place before the navigation starts and are lifted one at a time, so
    // each wait is seen on its own.
    scroll->GetGameObject()->SetActive(false);
    items[2]->GetRectTransform()->SetSizeDelta({0, 100});
    auto task = General::ScrollRectNavigator::Navigate(items[2]);
    Frames(3);
    EXPECT_FALSE(task.IsCompleted()) << "the view is inactive";
    scroll->GetGameObject()->SetActive(true);
    Frames(3);
    EXPECT_FALSE(task.IsCompleted()) << "the target has no width yet";
    items[2]->GetRectTransform()->SetSizeDelta({100, 100});
    Frames(2);
    ASSERT_TRUE(task.IsCompleted());
    // The target is at x = 400 and the last child at 800, hence one half.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollRectNavigatorTest, ContentWithoutActiveChildrenOrWithOneEndsWithoutScrolling) {
    Build(false, 1);
    // A single row makes the content 100 high, less than the viewport. At 1000 there is room to
    // scroll, so the start at 0.25 differs from the expected 1.
    scroll->Content()->SetSizeDelta({400, 1000});
    scroll->SetVerticalNormalizedPosition(0.25f);
    auto single = General::ScrollRectNavigator::Navigate(items[0]);
    Frames(2);
    ASSERT_TRUE(single.IsCompleted());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "no span: the top, not NaN";
    // Now no child is active. The task has to end all the same instead of waiting for one.
    items[0]->SetActive(false);
    auto none = General::ScrollRectNavigator::Navigate(items[0]);
    Frames(2);
    EXPECT_TRUE(none.IsCompleted());
}

} // namespace
