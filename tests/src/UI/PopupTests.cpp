// The popup queue (one at a time, a failing open action, a double close), the popup camera stack
// and bubbles.
#include "src/UI/Popup/BubbleUI.h"
#include "src/UI/Popup/PopupSequence.h"
#include "src/UI/Templates/UITemplates.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace UITest {

// A popup announcing a number.
class Announcement : public UI::PopupUI<Announcement, int> {
public:
    // Stays 0 when opening fails, since the value is checked before it is stored.
    int shown = 0;
    // Shared by all instances and kept between tests, so SetUp sets it back to zero. It counts
    // successful openings only.
    inline static int opened = 0;

protected:
    void Begin() override {}
    // A negative number makes the open action throw before either counter changes, which is how
    // the tests produce a popup that fails to open.
    void AboutToOpen(int value) override {
        if (value < 0)
            throw std::runtime_error("cannot announce a negative number");
        shown = value;
        ++opened;
    }
    void AboutToClosePopup() override {}
};

} // namespace UITest

namespace {

using UI::PopupCamera;
using UI::PopupSequence;
using UITest::Announcement;

// Starts each test with an empty UI manager and popup queue, since both are static. The
// announcement template is registered in code, and the queue or a direct Open then creates popups
// from it.
class Popups : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Quenta::UIManager::Reset();
        PopupSequence::Reset();
        Announcement::opened = 0;
        Engine::Templates::Register(
            "UI/Announcement",
            [](Engine::GameObject& root) {
                root.AddComponent<Engine::Canvas>();
                root.AddComponent<Engine::CanvasGroup>();
                auto* popup = root.AddComponent<Announcement>();
                popup->Camera = root.AddComponent<PopupCamera>();
            },
            true);
        UI::RegisterUITemplates();
        Quenta::UIManager::Setup({Quenta::UI::FromResources("UI/Announcement"), Quenta::UI::FromResources("UI/BubbleUI")});
    }
    // The popups' static state is cleared while the engine is still running, hence before the base
    // TearDown.
    void TearDown() override {
        Quenta::UIManager::Reset();
        PopupSequence::Reset();
        EngineFixture::TearDown();
    }
    static std::vector<Announcement*> Shown() { return Engine::FindObjectsOfType<Announcement>(); }
    // Returns null when nothing is shown, and otherwise relies on the search listing popups in
    // creation order.
    static Announcement* Newest() {
        auto shown = Shown();
        return shown.empty() ? nullptr : shown.back();
    }
};

// The first popup opens inside EnqueuePopup and the other two wait. Each Close opens the next one
// immediately, whereas the closed callback follows within the next frames, so for a while two
// popups overlap.
TEST_F(Popups, QueuedPopupsOpenOneAtATimeAsTheCurrentOneStartsClosing) {
    std::vector<int> closed;
    for (int i = 1; i <= 3; ++i)
        Announcement::EnqueuePopup(i, [&closed, i] { closed.push_back(i); });
    EXPECT_EQ(Announcement::opened, 1);
    EXPECT_EQ(PopupSequence::Queued(), 2u);
    // Lets the fade-in finish, because a popup ignores Close until then.
    Frames(3);
    Newest()->Close();
    EXPECT_EQ(Announcement::opened, 2) << "B opens as A starts closing";
    Frames(3);
    EXPECT_EQ(closed, (std::vector<int>{1}));
    Newest()->Close();
    EXPECT_EQ(Announcement::opened, 3);
    Frames(3);
    Newest()->Close();
    Frames(3);
    EXPECT_EQ(closed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(PopupSequence::Locking());
    Announcement::EnqueuePopup(4);
    EXPECT_EQ(Announcement::opened, 4) << "idle again: opens at once";
}

// A failing action must release the lock, or no later popup could open. When the queue is idle the
// exception reaches the caller; when the popup had to wait, it is skipped in its turn and Close
// does not throw.
TEST_F(Popups, AFailingOpenActionDoesNotLockTheQueue) {
    EXPECT_THROW(Announcement::EnqueuePopup(-1), std::runtime_error);
    EXPECT_FALSE(PopupSequence::Locking());
    Announcement::EnqueuePopup(1);
    EXPECT_EQ(Announcement::opened, 1);
    Announcement::EnqueuePopup(-2); // queued; fails when its turn comes
    Announcement::EnqueuePopup(3);
    Frames(3);
    TestSupport::LogCapture log;
    Newest()->Close();
    // Popups 1 and 3 make two openings; -2 threw before it was counted.
    EXPECT_EQ(Announcement::opened, 2) << "the failing one is skipped, the next opens";
    EXPECT_EQ(Newest()->shown, 3);
}

// Each popup may advance the queue once. The first Close opens popup 2 even though popup 1 stays
// up, so the second Close must leave popup 3 waiting.
TEST_F(Popups, ClosingTwiceOpensOnlyOneQueuedPopup) {
    for (int i = 1; i <= 3; ++i)
        Announcement::EnqueuePopup(i);
    // Kept in a variable because Newest returns popup 2 after the first Close.
    Announcement* first = Newest();
    first->Close(); // dropped: still fading in, but the queue moves on
    EXPECT_EQ(Announcement::opened, 2);
    Frames(3);
    first->Close(); // goes through now, and opens nothing more
    EXPECT_EQ(Announcement::opened, 2);
    EXPECT_EQ(PopupSequence::Queued(), 1u);
}

TEST_F(Popups, PopupCamerasStackByDepth) {
    // Open bypasses the queue, so all three popups are up together.
    Announcement::Open(1);
    Announcement::Open(2);
    Announcement::Open(3);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->Camera->Depth(), 10);
    EXPECT_EQ(shown[1]->Camera->Depth(), 11);
    EXPECT_EQ(shown[2]->Camera->Depth(), 12);
    EXPECT_EQ(PopupCamera::Cameras().size(), 3u);
    Frames(3);
    shown[1]->Close();
    // The next depth is one above the highest camera left, not a count. With 10 and 12 remaining
    // it is 13, while 10 plus two cameras would give 12 and collide with the third popup.
    EXPECT_EQ(PopupCamera::CurrentDepth(), 13);
    shown[0]->Close();
    shown[2]->Close();
    // No frame has run since the calls to Close, so a camera leaves the stack as closing starts,
    // not when the popup is destroyed.
    EXPECT_TRUE(PopupCamera::Cameras().empty());
    EXPECT_EQ(PopupCamera::CurrentDepth(), 10);
    EXPECT_EQ(PopupCamera::CurrentCamera(), Engine::Camera::Main());
}

class Bubbles : public Popups {};

// Opening a bubble raises an event that bubbles already on screen answer by moving up 120. The
// first one has no listener, which only produces a log line.
TEST_F(Bubbles, ANewBubblePushesTheOlderUpAndEachGoesAfterTwoAndAHalfSeconds) {
    TestSupport::LogCapture log;
    UI::BubbleUI::Open("Saved");
    EXPECT_NE(log.Messages().find("EventBus: Event OnBubbleOpen not registered"), std::string::npos)
        << "no bubble was shown yet";
    UI::BubbleUI* first = Engine::FindObjectOfType<UI::BubbleUI>();
    // The reference can be asked whether its object still exists; the plain pointer must not be
    // used once the bubble is gone.
    Engine::Ref<UI::BubbleUI> firstRef = first;
    EXPECT_EQ(first->CanvasGroup->Alpha(), 0.0f);
    // Eight frames make one second, so a frame lasts 0.125 s.
    Frames(8); // 1 s
    EXPECT_EQ(first->CanvasGroup->Alpha(), 1.0f);
    const float labelWidth = first->Content->GetRectTransform()->GetRect().width;
    EXPECT_GT(labelWidth, 0);
    EXPECT_EQ(first->RectTransform->SizeDelta(), (Engine::Vector2{UI::BubbleUI::PanelWidth(labelWidth), 356}));
    const float before = first->RectTransform->AnchoredPosition().y;
    UI::BubbleUI::Open("Copied");
    Frames(4);
    EXPECT_EQ(first->RectTransform->AnchoredPosition().y, before + 120.0f);
    Frames(13); // 2.625 s after the first bubble's animation started
    EXPECT_FALSE(firstRef.IsAlive());
    // The second bubble opened eight frames after the first, so it is still up. The eight frames
    // below bring it to the same age.
    EXPECT_EQ(Engine::FindObjectsOfType<UI::BubbleUI>().size(), 1u);
    Frames(8);
    EXPECT_EQ(Engine::FindObjectsOfType<UI::BubbleUI>().size(), 0u);
    EXPECT_EQ(Quenta::UIManager::CurrentSortingOrder(), 1000) << "both gave their step back";
}

TEST(BubbleWidth, ThePanelIsTheLabelWidthOver045Plus400) {
    EXPECT_EQ(UI::BubbleUI::PanelWidth(0), 400.0f);
    EXPECT_FLOAT_EQ(UI::BubbleUI::PanelWidth(90), 600.0f);
}

} // namespace
