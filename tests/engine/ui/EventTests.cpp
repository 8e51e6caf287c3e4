// Tests of the event system: pointer enter, exit, down, up and click; drags and their threshold;
// scrolls; touches; selection and navigation from keys; and blocking input by disabling it.
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"

#include <string>
#include <vector>

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// Writes "name:event" for the pointer events an object gets.
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    // Has to be set before the first event arrives, because Write dereferences it without a check.
    // EventTest::Record does this right after adding the component.
    Log* log = nullptr;
    // Gets one entry per click, in step with clickCounts, so the size also tells how many clicks
    // arrived.
    std::vector<bool> clickDragging;
    std::vector<int> clickCounts;
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData& e) override {
        Write("click");
        clickDragging.push_back(e.Dragging);
        clickCounts.push_back(e.ClickCount);
    }

private:
    // Prefixes the object's name, so a click on "b" is logged as "b:click" and several recorders
    // can share one log without mixing up their events.
    void Write(const char* what) { log->push_back(Name() + ":" + what); }
};

// Writes the drag events an object gets, and the wheel.
class DragRecorder : public Behaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public IDropHandler {
public:
    Log* log = nullptr;
    // Holds the delta of the latest scroll; meaningful once a "scroll" entry is in the log.
    Vector2 lastScroll;
    Vector2 lastDragPosition;
    void OnBeginDrag(PointerEventData&) override { Write("begin drag"); }
    void OnDrag(PointerEventData& e) override {
        Write("drag");
        lastDragPosition = e.Position;
    }
    void OnEndDrag(PointerEventData&) override { Write("end drag"); }
    // A drop can land on the very object being dragged: when the button is released over it,
    // "drop" is logged before "end drag".
    void OnDrop(PointerEventData&) override { Write("drop"); }
    void OnScroll(PointerEventData& e) override {
        Write("scroll");
        lastScroll = e.ScrollDelta;
    }

private:
    void Write(const char* what) { log->push_back(Name() + ":" + what); }
};

// Writes selection and key events.
class KeyRecorder : public Behaviour, public ISelectHandler, public IDeselectHandler, public ICancelHandler {
public:
    Log* log = nullptr;
    void OnSelect(BaseEventData&) override { log->push_back(Name() + ":select"); }
    void OnDeselect(BaseEventData&) override { log->push_back(Name() + ":deselect"); }
    void OnCancel(BaseEventData&) override { log->push_back(Name() + ":cancel"); }
};

// Gives each test an event system, a canvas and one log shared by all recorders, so the expected
// lists check the order of events across objects as well as within one.
class EventTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        events_ = MakeEventSystem();
        canvas_ = MakeCanvas("Canvas");
    }

    // T must be a component with a public Log pointer named log. The pointer refers to the
    // fixture's own log_, so it stays valid across calls to Take.
    template <typename T> T* Record(GameObject* go) {
        auto* r = go->AddComponent<T>();
        r->log = &log_;
        return r;
    }

    // Returns what was logged since the previous call and leaves log_ empty. The swap exchanges
    // contents and not addresses, so recorders keep writing to the right place. Tests also call it
    // without using the result, to drop events of their setup.
    Log Take() {
        Log out;
        out.swap(log_);
        return out;
    }

    // The middle of a 1920 by 1080 screen. Image positions in these tests are offsets from it, so
    // an image at {-100, 0} is hit at pixel {860, 540}.
    static constexpr Vector2 Centre{960, 540};
    EventSystem* events_ = nullptr;
    Canvas* canvas_ = nullptr;
    Log log_;
};

TEST_F(EventTest, EnterDownUpClickAndExitInOrder) {
    Image* panel = MakeImage("panel", canvas_->GetTransform(), {0, 0}, {400, 400});
    Image* a = MakeImage("a", panel->GetTransform(), {-100, 0}, {100, 100});
    Image* b = MakeImage("b", panel->GetTransform(), {100, 0}, {100, 100});
    Record<PointerRecorder>(panel->GetGameObject());
    Record<PointerRecorder>(a->GetGameObject());
    Record<PointerRecorder>(b->GetGameObject());
    Frames();

    MoveTo(Centre + Vector2{-100, 0});
    // Entering goes from the outside in: the parent is told before the child, though both are
    // entered by one move.
    EXPECT_EQ(Take(), (Log{"panel:enter", "a:enter"}));
    // From a to b the panel stays entered.
    MoveTo(Centre + Vector2{100, 0});
    EXPECT_EQ(Take(), (Log{"a:exit", "b:enter"}));
    Press(Centre + Vector2{100, 0});
    Release(Centre + Vector2{100, 0});
    EXPECT_EQ(Take(), (Log{"b:down", "b:up", "b:click"}));
    // A press on b released over a is no click anywhere.
    Press(Centre + Vector2{100, 0});
    Release(Centre + Vector2{-100, 0});
    // The release carries a new position, so the hover changes from b to a before the button goes
    // up. The "up" still goes to b, which took the press.
    EXPECT_EQ(Take(), (Log{"b:down", "b:exit", "a:enter", "b:up"}));
    // x is 960 + 700 = 1660, beyond the panel's right edge at 1160. Leaving runs from the inside
    // out, the reverse of entering.
    MoveTo(Centre + Vector2{700, 0});
    EXPECT_EQ(Take(), (Log{"a:exit", "panel:exit"}));
    EXPECT_FALSE(events_->IsPointerOverGameObject());
}

TEST_F(EventTest, DragsPastTheThresholdDoNotClick) {
    // A list (drag handler) holding a row (click handler), and a knob that handles both itself.
    Image* list = MakeImage("list", canvas_->GetTransform(), {-200, 0}, {300, 300});
    // The row has no drag handler, so a drag that starts on it is taken by the list, its parent.
    Image* row = MakeImage("row", list->GetTransform(), {0, 0}, {300, 60});
    Image* knob = MakeImage("knob", canvas_->GetTransform(), {200, 0}, {100, 100});
    Record<DragRecorder>(list->GetGameObject());
    auto* rowRecorder = Record<PointerRecorder>(row->GetGameObject());
    auto* knobRecorder = Record<PointerRecorder>(knob->GetGameObject());
    Record<DragRecorder>(knob->GetGameObject());
    const Vector2 rowAt = Centre + Vector2{-200, 0}, knobAt = Centre + Vector2{200, 0};

    struct Case {
        const char* what;
        Vector2 from;
        float move;
        Log expected;
    };
    // Each case moves twice, by move and then to move + 4 pixels. The first reaches 9 pixels and
    // must stay under the default threshold; the others pass it with their first move of 12, which
    // gives both the begin and a drag, and the move to 16 gives the second drag. At 16 the pointer
    // is still on the row, which extends 30 from its centre, so the missing click comes from the
    // drag and not from leaving the row.
    const Case cases[] = {
        {"under the threshold: a click", rowAt, 5, {"row:down", "row:up", "row:click"}},
        {"past it: a drag, the row lets go at once",
         rowAt,
         12,
         {"row:down", "list:begin drag", "row:up", "list:drag", "list:drag", "list:drop", "list:end drag"}},
        {"a drag handled by the pressed object still clicks",
         knobAt,
         12,
         {"knob:down", "knob:begin drag", "knob:drag", "knob:drag", "knob:up", "knob:click", "knob:drop",
          "knob:end drag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo(c.from);
        Take();
        Press(c.from);
        MoveTo(c.from + Vector2{0, c.move});
        MoveTo(c.from + Vector2{0, c.move + 4});
        Release(c.from + Vector2{0, c.move + 4});
        Log log = Take();
        // Hover events depend on where the pointer was before, which this test does not compare.
        std::erase_if(log,
                      [](const std::string& s) { return s.ends_with(":enter") || s.ends_with(":exit"); });
        EXPECT_EQ(log, c.expected);
    }
    // A single entry also shows that the second case, where the list took the drag, gave the row
    // no click.
    EXPECT_EQ(rowRecorder->clickDragging, std::vector<bool>{false});
    // The knob's click came from a drag, and says so.
    EXPECT_EQ(knobRecorder->clickDragging, std::vector<bool>{true});
}

TEST_F(EventTest, AThresholdOfZeroDragsAtOnceAndQuickPressesCountClicks) {
    events_->SetPixelDragThreshold(0);
    Image* target = MakeImage("target", canvas_->GetTransform(), {0, 0}, {200, 200});
    auto* clicks = Record<PointerRecorder>(target->GetGameObject());
    // The drag handler sits on the canvas, above the target, so a drag takes the press away from
    // the target and its click is lost.
    Record<DragRecorder>(canvas_->GetGameObject());
    MoveTo(Centre);
    Press(Centre);
    MoveTo(Centre + Vector2{1, 0});
    Release(Centre + Vector2{1, 0});
    EXPECT_TRUE(clicks->clickCounts.empty());
    // Three clicks in a row count up; after a pause they start over.
    Take();
    for (int i = 0; i < 3; ++i)
        Click(Centre);
    // The pause outlasts the time within which clicks add up, so the fourth click counts as 1.
    Frames(30);
    Click(Centre);
    EXPECT_EQ(clicks->clickCounts, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(EventTest, TheWheelScrollsTheFirstHandlerAboveThePointer) {
    Image* list = MakeImage("list", canvas_->GetTransform(), {0, 0}, {300, 300});
    // Lies under the pointer without a scroll handler, so the wheel event has to climb to the
    // list.
    MakeImage("row", list->GetTransform(), {0, 0}, {300, 60});
    auto* scroll = Record<DragRecorder>(list->GetGameObject());
    MoveTo(Centre);
    Input::QueueEvent(InputEvent::MouseWheel({0, -2}));
    Frames();
    EXPECT_EQ(Take(), Log{"list:scroll"});
    EXPECT_EQ(scroll->lastScroll, (Vector2{0, -2}));
}

TEST_F(EventTest, EachFingerIsAPointerOfItsOwn) {
    Image* left = MakeImage("left", canvas_->GetTransform(), {-200, 0}, {100, 100});
    Image* right = MakeImage("right", canvas_->GetTransform(), {200, 0}, {100, 100});
    Record<PointerRecorder>(left->GetGameObject());
    Record<PointerRecorder>(right->GetGameObject());
    Frames();
    const Vector2 l = Centre + Vector2{-200, 0}, r = Centre + Vector2{200, 0};
    Input::QueueEvent(InputEvent::MakeTouch(1, TouchPhase::Began, l));
    Input::QueueEvent(InputEvent::MakeTouch(2, TouchPhase::Began, r));
    Frames();
    // A finger hovers over nothing before it touches, so its first contact gives the enter as well
    // as the down.
    EXPECT_EQ(Take(), (Log{"left:enter", "left:down", "right:enter", "right:down"}));
    Input::QueueEvent(InputEvent::MakeTouch(2, TouchPhase::Ended, r));
    Frames();
    // A lifted finger is over nothing any more, hence the exit after the click. The left finger is
    // still down and gets no event from this.
    EXPECT_EQ(Take(), (Log{"right:up", "right:click", "right:exit"}));
    // A cancelled touch releases without a click.
    Input::QueueEvent(InputEvent::MakeTouch(1, TouchPhase::Canceled, l));
    Frames();
    EXPECT_EQ(Take(), (Log{"left:up", "left:exit"}));
    EXPECT_FALSE(events_->IsPointerOverGameObject(1));
}

TEST_F(EventTest, PressingSelectsAndArrowsEnterAndEscapeWorkTheSelection) {
    // Three buttons in a row; the middle one records its key events.
    Button* buttons[3];
    int clicks[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        Image* image = MakeImage("button " + std::to_string(i), canvas_->GetTransform(),
                                 {-200.0f + 200.0f * i, 0}, {150, 60});
        buttons[i] = image->GetGameObject()->AddComponent<Button>();
        // i is captured by value, as the loop variable is gone by the time a click calls this.
        buttons[i]->OnClick().Subscribe([&clicks, i] { ++clicks[i]; });
    }
    Record<KeyRecorder>(buttons[1]->GetGameObject());
    // Has no Button; the press that clears the selection lands on it further down.
    Image* empty = MakeImage("empty", canvas_->GetTransform(), {0, -300}, {100, 100});
    (void)empty;

    Click(Centre);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), buttons[1]->GetGameObject());
    EXPECT_EQ(clicks[1], 1);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), buttons[2]->GetGameObject());
    // Two steps to the left, from button 2 through button 1 to button 0.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), buttons[0]->GetGameObject());
    Key(KeyCode::Return);
    EXPECT_EQ(clicks[0], 1);
    Key(KeyCode::RightArrow);
    Key(KeyCode::Escape);
    // Button 1 is selected by the click, left by Right, passed through by the two Lefts and
    // selected again by the last Right. Escape then reaches it as a cancel.
    EXPECT_EQ(Take(), (Log{"button 1:select", "button 1:deselect", "button 1:select", "button 1:deselect",
                           "button 1:select", "button 1:cancel"}));
    // Without navigation events the keys do nothing.
    events_->SetSendNavigationEvents(false);
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), buttons[1]->GetGameObject());
    // Still 1 from the first click, so Return did not press the selected button.
    EXPECT_EQ(clicks[1], 1);
    events_->SetSendNavigationEvents(true);
    // A press on something that cannot be selected clears the selection.
    Click(Centre + Vector2{0, -300});
    EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
    // With nothing selected, the first key selects the first selected object.
    events_->SetFirstSelectedGameObject(buttons[2]->GetGameObject());
    // The direction does not matter here: the key is spent on making the first selection.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(events_->CurrentSelectedGameObject(), buttons[2]->GetGameObject());
}

TEST_F(EventTest, ButtonsClickFromCodeOnlyWhenActiveAndInteractable) {
    Image* image = MakeImage("button", canvas_->GetTransform(), {0, 0}, {150, 60});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    auto* group = canvas_->GetGameObject()->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        bool interactable, groupInteractable, active;
        int expected;
    };
    const Case cases[] = {
        {"interactable", true, true, true, 1},
        {"not interactable", false, true, true, 0},
        {"in a group that is not interactable", true, false, true, 0},
        {"inactive", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all three switches, so none depends on what the one before left behind.
        button->SetInteractable(c.interactable);
        group->SetInteractable(c.groupInteractable);
        image->GetGameObject()->SetActive(c.active);
        clicks = 0;
        EXPECT_EQ(button->Click(), c.expected == 1);
        Click(Centre);
        // Both ways must agree: 1 * 2 = 2 clicks when the button can be used, otherwise 0.
        EXPECT_EQ(clicks, c.expected * 2) << "from code and by the pointer";
        image->GetGameObject()->SetActive(true);
    }
}

TEST_F(EventTest, DisablingTheEventSystemBlocksInput) {
    Image* target = MakeImage("target", canvas_->GetTransform(), {0, 0}, {200, 200});
    Record<PointerRecorder>(target->GetGameObject());
    MoveTo(Centre);
    Press(Centre);
    // Drops the enter and the down, leaving just what the disabling causes.
    Take();
    // Disabling mid-press: the pointer leaves and lets go, without a click.
    events_->SetEnabled(false);
    // No frame runs in between, so both events are sent from within SetEnabled.
    EXPECT_EQ(Take(), (Log{"target:up", "target:exit"}));
    Release(Centre);
    Click(Centre);
    EXPECT_EQ(Take(), Log{});
    // Enabled again, it finds what the mouse is over without a move.
    events_->SetEnabled(true);
    Frames();
    // Just the enter: the release and click made while disabled are not delivered late.
    EXPECT_EQ(Take(), Log{"target:enter"});
    Press(Centre);
    Release(Centre);
    EXPECT_EQ(Take(), (Log{"target:down", "target:up", "target:click"}));
}

} // namespace
} // namespace Engine
