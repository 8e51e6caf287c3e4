// Tests of the list view: pooled rows, bounds, slide, fling, wheel, looping, selection and removal.
#include "ListViewSupport.h"

#include "engine/core/Application.h"

#include <cmath>
#include <string>

namespace ListViewTest {
namespace {

using Tweska::Core::VexListView;
using Tweska::Core::VexListViewItem;

using ListView = ListFixture;

// The number of row objects depends on the view and not on the data: 10,000 items share twelve
// rows, which are bound to other items as the list moves.
TEST_F(ListView, TenThousandItemsKeepOnlyTheWindowOfRowsAndRecycleThem) {
    VexListView* list = MakeList({1920, 1080}, 10000);
    Engine::Application::Step();
    // 1080 / 100 + 1 = 11.8, rounded up to 12. That is enough when rows are cut at both ends: at
    // position 50 the view runs from 50 to 1130 and touches rows 0 to 11.
    const std::size_t window = static_cast<std::size_t>(std::ceil(1080.0 / 100 + 1));
    ASSERT_EQ(list->GetDisplayingItems().size(), window);

    // Row k sits k steps below the top; its index is bound to item k.
    for (int k = 0; k < 11; ++k) {
        // At position 0 the view reaches rows 0 to 10. Row 11 would start at 1100, below the lower
        // edge, so the loop stops before it although the pool holds twelve.
        RecordingRow* row = Row(*list, k);
        ASSERT_NE(row, nullptr) << k;
        EXPECT_FLOAT_EQ(row->RowRect()->AnchoredPosition().y, -100.0f * k);
        EXPECT_EQ(*row->Binding().Get<int>(), k);
    }

    // A copy of the row pointers. Comparing it after the jump shows that the same objects are
    // still in use, in the same order.
    const auto pool = list->GetDisplayingItems();
    // The second argument jumps there without a slide. 500000 / 100 puts item 5000 exactly at the
    // top, and item 0 must have lost its row.
    list->SlideTo(500000, true);
    Engine::Application::Step();
    EXPECT_EQ(list->GetDisplayingItems(), pool) << "rows are rebound, not rebuilt";
    RecordingRow* first = Row(*list, 5000);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->RowRect()->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(Row(*list, 0), nullptr);
}

// The lower bound is minus the sum of spacing and start padding. The upper one is items * (100 +
// spacing) + end padding - 1080, but not below 0: three items with spacing 10 would give 330 -
// 1080 = -750, so 0 is used.
TEST_F(ListView, OriginAndBoundsFollowSpacingPaddingAndContent) {
    struct Case {
        float spacing, startPadding, endPadding;
        int items;
        float min, max;
    };
    const Case cases[] = {
        {0, 0, 0, 100, 0, 100 * 100 - 1080},
        {10, 20, 0, 100, -30, 110 * 100 - 1080},
        {0, 0, 50, 100, 0, 100 * 100 + 50 - 1080},
        {10, 20, 0, 3, -30, 0}, // shorter than the view: rests between the origin and 0
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VexListView* list = MakeList({1920, 1080}, c.items, [&](VexListView& l) {
            l.SetSpacing(c.spacing);
            l.SetStartPadding(c.startPadding);
            l.SetEndPadding(c.endPadding);
        });
        // Set-up is called directly, so the bounds and the starting position can be read before
        // any frame has run.
        list->SetUp();
        float min = 0, max = 0;
        list->GetPositionBoundary(min, max);
        EXPECT_FLOAT_EQ(min, c.min) << c.spacing << " " << c.startPadding;
        EXPECT_FLOAT_EQ(max, c.max) << c.spacing << " " << c.startPadding << " " << c.items;
        EXPECT_FLOAT_EQ(list->Position(), c.min) << "starts at the origin";
        // A target far past the end has to stop at the upper bound, also where that bound is 0
        // because the content is short or empty.
        list->SlideTo(1e9f, true);
        EXPECT_FLOAT_EQ(list->Position(), c.max) << "clamped";
        Engine::Object::DestroyImmediate(list->GetGameObject());
    }
}

// The first row lies 10 + 20 = 30 below the top. The second follows one step of 100 + 10 later, at
// 140. Indentation moves rows across the axis and has no part in these sums.
TEST_F(ListView, FirstRowStartsSpacingAndPaddingBelowTheTop) {
    VexListView* list = MakeList({1920, 1080}, 20, [](VexListView& l) {
        l.SetSpacing(10);
        l.SetStartPadding(20);
        l.SetIndentation(7);
    });
    Engine::Application::Step();
    EXPECT_FLOAT_EQ(Row(*list, 0)->RowRect()->AnchoredPosition().y, -30.0f);
    EXPECT_FLOAT_EQ(Row(*list, 0)->RowRect()->AnchoredPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(Row(*list, 1)->RowRect()->AnchoredPosition().y, -140.0f);
    EXPECT_FLOAT_EQ(Row(*list, 0)->RowRect()->Pivot().y, 1.0f) << "the list claims the pivot along its axis";
}

// The curve is sqrt(1 - (1 - t)^2). Halfway in time, t = 0.5 gives sqrt(0.75), so about 866 of the
// 1000 are already covered.
TEST_F(ListView, SlideTakesHalfASecondWithACircularEaseOut) {
    VexListView* list = MakeList({1920, 1080}, 1000);
    list->SlideTo(1000);
    Engine::Application::RunFrames(15); // 0.25 s at 60 frames a second
    EXPECT_NEAR(list->Position(), 1000 * std::sqrt(0.75f), 0.5f);
    // Frames 16 to 30 complete the half second. The last one must set the target itself and not a
    // rounded value of the curve, as position and target are compared elsewhere to tell whether
    // the list rests.
    Engine::Application::RunFrames(15);
    EXPECT_FLOAT_EQ(list->Position(), 1000.0f) << "lands on the target exactly";
    EXPECT_FLOAT_EQ(list->IntendingPosition(), 1000.0f);
}

// Travel after release is drag speed * 0.3 * 1080 / screen height. 300 pixels in 0.5 s are 600 a
// second, which gives 180 on a screen 1080 high and 90 on one twice as high. A drag that took no
// time counts as 0.001 s: 300 / 0.001 * 0.3 = 90000.
TEST_F(ListView, FlingScalesWithScreenHeightAndDragTime) {
    struct Case {
        int screenHeight;
        double seconds;
        float expectedTravel;
    };
    const Case cases[] = {
        {1080, 0.5, 180},
        {2160, 0.5, 90},
        {1080, 0.0, 300 + 300.0f / 0.001f * 0.3f}, // released within the press's millisecond: finite
    };
    for (const Case& c : cases) {
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<FixedDisplay>(1920, c.screenHeight));
        // 100,000 items make the content 10,000,000 long, so even the fling of 90000 stays clear
        // of the upper bound. The view keeps its height in all cases, which leaves the screen as
        // the one size that changes.
        VexListView* list = MakeList({1920, 1080}, 100000);
        list->SetUp();
        int done = 0;
        list->OnScrollDone().Subscribe([&] { ++done; });
        auto press = Pointer({500, 100});
        list->HandleBeginDrag(press);
        // The clock is virtual, so the drag lasts exactly this long, and with 0 seconds press and
        // release share one time stamp.
        Engine::Clock::AdvanceVirtual(static_cast<std::int64_t>(c.seconds * 1e9));
        auto release = Pointer({500, 400});
        // No drag event came in between: the release itself has to apply the last 300 pixels of
        // pointer movement before it works out the fling.
        list->HandleEndDrag(release);
        EXPECT_FLOAT_EQ(list->Position(), 300.0f) << "follows the pointer until release";
        const float travel = list->IntendingPosition() - list->Position();
        EXPECT_TRUE(std::isfinite(travel));
        if (c.seconds > 0) {
            EXPECT_NEAR(travel, c.expectedTravel, 0.01f) << c.screenHeight;
        } else {
            // The third expected value includes the 300 pixels of the drag, so they come off here.
            // The tolerance is wider because 0.001f is not exact and the error grows with the size
            // of the result.
            EXPECT_NEAR(travel, c.expectedTravel - 300, 1.0f);
        }
        // No frame has run since the release, so the event comes from the release and not from the
        // end of the slide that follows it.
        EXPECT_EQ(done, 1);
        Engine::Object::DestroyImmediate(list->GetGameObject());
    }
}

// 30 rows allow positions up to 3000 - 1080 = 1920. The whole drag is 500 pixels in 0.1 s, so the
// fling would travel 500 / 0.1 * 0.3 = 1500 and end at 2000, just past that bound.
TEST_F(ListView, DragFollowsThePointerAndFlingStopsAtTheBounds) {
    VexListView* list = MakeList({1920, 1080}, 30);
    list->SetUp();
    auto press = Pointer({100, 100});
    list->HandleBeginDrag(press);
    auto move = Pointer({100, 350});
    list->HandleDrag(move);
    EXPECT_FLOAT_EQ(list->Position(), 250.0f);
    Engine::Clock::AdvanceVirtual(100'000'000);
    auto release = Pointer({100, 600});
    list->HandleEndDrag(release);
    float min = 0, max = 0;
    list->GetPositionBoundary(min, max);
    EXPECT_FLOAT_EQ(list->IntendingPosition(), max) << "the fling target is clamped";
    // A slide takes 30 frames at 60 a second. One more makes sure that it has ended.
    Engine::Application::RunFrames(31);
    EXPECT_FLOAT_EQ(list->Position(), max) << "and the list stops there";
}

// One notch is worth 600 and runs against the sign of the delta. It moves just the target: no
// frame runs in this test, so the position stays at 5000.
TEST_F(ListView, WheelMovesTheTargetAgainstTheDeltaAndDisabledScrollingIgnoresInput) {
    VexListView* list = MakeList({1920, 1080}, 1000);
    list->SlideTo(5000, true);
    auto wheel = Pointer({0, 0});
    wheel.ScrollDelta = {0, 1};
    list->HandleScroll(wheel);
    EXPECT_FLOAT_EQ(list->IntendingPosition(), 5000 - 600.0f);

    // With scrolling off, another notch would have shown as a target of 3800 and the drag as a
    // position 500 further on. Both values must stay as they were.
    list->SetScrollable(false);
    list->HandleScroll(wheel);
    auto press = Pointer({0, 0});
    list->HandleBeginDrag(press);
    auto move = Pointer({0, 500});
    list->HandleDrag(move);
    EXPECT_FLOAT_EQ(list->IntendingPosition(), 4400.0f);
    EXPECT_FLOAT_EQ(list->Position(), 5000.0f);
}

// A horizontal list counts downwards: its range runs from -(5000 - 1000) = -4000 up to 0, the
// mirror image of a vertical one.
TEST_F(ListView, HorizontalListFallsAsContentMovesLeft) {
    VexListView* list = MakeList({1000, 200}, 50, [](VexListView& l) { l.SetVertical(false); });
    Engine::Application::Step();
    float min = 0, max = 0;
    list->GetPositionBoundary(min, max);
    EXPECT_FLOAT_EQ(max, 0.0f);
    EXPECT_FLOAT_EQ(min, -(100 * 50 - 1000.0f));
    EXPECT_FLOAT_EQ(Row(*list, 1)->RowRect()->AnchoredPosition().x, 100.0f);
    // At -250 row 1 covers -150 to -50 and is out of view, so it has no row object. Row 2 starts
    // at 200 - 250 = -50 and is cut by the left edge.
    list->SlideTo(-250, true);
    Engine::Application::Step();
    EXPECT_EQ(Row(*list, 1), nullptr);
    EXPECT_FLOAT_EQ(Row(*list, 2)->RowRect()->AnchoredPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(Row(*list, 2)->RowRect()->Pivot().x, 0.0f);
}

// Ten rows of 100 make a period of 1000. The copies of target 50 lie at 1050, 2050, 3050 and so
// on, and from 2000 the nearest is 2050, so the list moves by 50 and not back to the start.
TEST_F(ListView, LoopListKeepsItsPositionInTheMiddlePeriodsAndPicksTheNearestCopy) {
    VexListView* list = MakeList({1920, 1080}, 10, [](VexListView& l) { l.SetLoopList(true); });
    list->SetPosition(2000);
    list->SlideTo(50);
    EXPECT_FLOAT_EQ(list->IntendingPosition(), 2050.0f);

    // 30 notches are 18000, or eighteen periods, in either direction. Afterwards the position must
    // be back between 1000 and 3000, which leaves a full period of room on both sides for the next
    // move.
    for (float wheelDelta : {30.0f, -30.0f}) {
        auto wheel = Pointer({0, 0});
        wheel.ScrollDelta = {0, wheelDelta};
        list->HandleScroll(wheel);
        Engine::Application::RunFrames(31);
        EXPECT_GE(list->Position(), 1000.0f) << wheelDelta;
        EXPECT_LE(list->Position(), 3000.0f) << wheelDelta;
    }
    // The window wraps: every row shows a valid item, no item twice.
    list->SetPosition(2950);
    // The view is longer than a period: from 2950 it covers 950 to 2030 within the copies, with
    // room for a second piece of items 9 and 0. An item still gets one row at most, so ten are
    // active.
    Engine::Application::Step();
    std::vector<int> shown;
    for (auto* row : ActiveRows(*list))
        shown.push_back(row->Index());
    // The rows come in the order of the pool, which need not be the order of the items.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Item 9 starts at 2900, which is 50 above the top edge at 2950, hence the positive y.
    EXPECT_EQ(Row(*list, 9)->RowRect()->AnchoredPosition().y, 50.0f);
}

// Targets far beyond the period land on the same row as their remainder would (a float step there
// exceeds the period, so stepping by periods never ends), and non-finite ones are refused.
TEST_F(ListView, FarAndNonFiniteTargetsOfALoopListEnd) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        VexListView* list = MakeList({1920, 1080}, 10, [&](VexListView& l) {
            l.SetLoopList(true);
            l.SetVertical(vertical);
        });
        // Positions of a horizontal list run negative, so its resting place in the middle is the
        // mirrored one.
        const float home = vertical ? 2000.0f : -2000.0f;
        for (const float target : {1e9f, -1e9f, 1e11f, 123456789.0f, 3e38f, -3e38f}) {
            SCOPED_TRACE(target);
            list->SetPosition(home);
            list->SlideTo(target, true);
            // The copy of the target nearest home: its remainder modulo the period of 1000.
            double remainder = std::fmod(double(target), 1000.0);
            // fmod keeps the sign of its first argument, so a negative remainder is moved up into
            // 0 to 1000.
            remainder += remainder < 0 ? 1000 : 0;
            // Starts with the copy in the period below home and takes the next one if that is
            // nearer. For a vertical list, 123456789 is stored as the float 123456792, so the
            // remainder is 792: 1792 is 208 away from 2000, 2792 is 792 away, and 1792 is
            // expected.
            double expected = home - 1000 + remainder;
            if (std::abs(expected + 1000 - home) < std::abs(expected - home))
                expected += 1000;
            EXPECT_NEAR(list->Position(), expected, 1e-3);
        }
        list->SetPosition(home);
        // Both ways of setting a position must drop these values whole. A NaN that got through
        // would fail the comparison, since it equals nothing.
        for (const float target : {INFINITY, -INFINITY, NAN}) {
            list->SlideTo(target, true);
            list->SetPosition(target);
            EXPECT_EQ(list->Position(), home) << target;
        }
        // A far position set directly comes back into the middle periods with the next wheel step.
        list->SetPosition(vertical ? 1e11f : -1e11f);
        auto wheel = Pointer({0, 0});
        wheel.ScrollDelta = {0, 1};
        list->HandleScroll(wheel);
        Engine::Application::RunFrames(31);
        EXPECT_GE(std::abs(list->Position()), 1000.0f);
        EXPECT_LE(std::abs(list->Position()), 3000.0f);
        // The view is longer than the period on both axes, so all ten items must have a row again
        // after the position has been folded back.
        EXPECT_EQ(ActiveRows(*list).size(), 10u);
        Engine::Object::DestroyImmediate(list->GetGameObject());
    }
    // A list that does not loop, placed far beyond int32 rows, shows nothing and does not fail.
    VexListView* list = MakeList({1920, 1080}, 10);
    for (const float position : {1e11f, -1e11f, 3e38f}) {
        // The third argument turns the clamping off, so the list stays where it is put, past its
        // content.
        list->SlideTo(position, true, false);
        Engine::Application::Step();
        EXPECT_EQ(list->Position(), position);
        EXPECT_TRUE(ActiveRows(*list).empty()) << position;
    }
}

// Without items a period has length 0. Choosing the nearest copy and folding the position back
// both work with the period, so they have to cope with that before they divide or step by it.
TEST_F(ListView, EmptyLoopListIsWellDefined) {
    VexListView* list = MakeList({1920, 1080}, 0, [](VexListView& l) { l.SetLoopList(true); });
    Engine::Application::Step();
    list->SlideTo(12345);
    auto wheel = Pointer({0, 0});
    wheel.ScrollDelta = {0, 1};
    list->HandleScroll(wheel);
    Engine::Application::RunFrames(40);
    EXPECT_TRUE(ActiveRows(*list).empty());
    // Adding and removing before the next frame brings the list back to empty by another path. The
    // rows must not go on showing the item.
    list->Add(1);
    list->Remove(0);
    Engine::Application::Step();
    EXPECT_TRUE(ActiveRows(*list).empty());
}

TEST_F(ListView, SelectTellsTheRowOrTheHiddenStandIn) {
    VexListView* list = MakeList({1920, 1080}, 100);
    Engine::Application::Step();

    list->Select(3);
    EXPECT_EQ(list->SelectedIndex(), 3);
    EXPECT_EQ(Row(*list, 3)->SelectCalls, std::vector<int>{3});
    EXPECT_EQ(Row(*list, 3)->Animator().CurrentState(), int(VexListViewItem::UIState::Selected));

    // Off-screen with dontCall: stored, nobody told.
    list->Select(50, true);
    EXPECT_EQ(list->SelectedIndex(), 50);
    // The row that loses the selection must be redrawn as unselected even though the new item has
    // no row on screen.
    EXPECT_EQ(Row(*list, 3)->Animator().CurrentState(), int(VexListViewItem::UIState::Default));
    // Row 3 still has its one call from the first Select. Any other count would mean that dontCall
    // had told a row.
    for (auto* row : ActiveRows(*list))
        EXPECT_EQ(row->SelectCalls.size(), row->Index() == 3 ? 1u : 0u);

    // Off-screen without dontCall: the hidden stand-in is bound to the item and told.
    RecordingRow* told = nullptr;
    // The callback is static and refers to a local of this test. The fixture clears it in
    // TearDown, before the engine shuts down.
    RecordingRow::OnSelected = [&](RecordingRow& row) { told = &row; };
    list->Select(60);
    ASSERT_NE(told, nullptr);
    EXPECT_FALSE(told->GetGameObject()->ActiveSelf());
    EXPECT_EQ(told->Name(), "Temp ListView Item");
    EXPECT_EQ(*told->Binding().Get<int>(), 60);

    // Outside the data: only stored.
    list->Select(500);
    EXPECT_EQ(list->SelectedIndex(), 500);
    // The previous index is 500, which has no item and therefore no row to set back to its default
    // state. The list must get past that and select as usual.
    list->Select(2);
    EXPECT_EQ(list->SelectedIndex(), 2) << "a selection designating no data moves no row";

    // Scrolling the selected item into view shows it selected.
    list->Select(40, true);
    // Item 40 lies at 4000, 100 below the top of the view at 3900. Its row was bound to another
    // item when the selection was made, so the state has to be applied when the row is bound anew.
    list->SlideTo(3900, true);
    Engine::Application::Step();
    EXPECT_EQ(Row(*list, 40)->Animator().CurrentState(), int(VexListViewItem::UIState::Selected));
    EXPECT_EQ(Row(*list, 41)->Animator().CurrentState(), int(VexListViewItem::UIState::Default));
}

TEST_F(ListView, NonInteractableListIgnoresSelectButClickStillRaisesTheRowEvent) {
    VexListView* list = MakeList({1920, 1080}, 10, [](VexListView& l) { l.SetInteractable(false); });
    Engine::Application::Step();
    int raised = -1;
    Row(*list, 2)->OnSelectEvent().Subscribe([&](int index) { raised = index; });
    auto click = Pointer({0, 0});
    // The row raises its own event whether or not the list accepts the selection. Code that
    // listens to the row hears the click, while SelectedIndex stays at -1.
    Row(*list, 2)->HandleClick(click);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(list->SelectedIndex(), -1);

    list->SetInteractable(true);
    auto dragClick = Pointer({0, 0});
    // With this flag the row must ignore the click altogether: its own event is not raised either,
    // unlike in a list that is merely not interactable.
    dragClick.Dragging = true;
    raised = -1;
    Row(*list, 2)->HandleClick(dragClick);
    EXPECT_EQ(raised, -1) << "a click that ends a drag does nothing";
    Row(*list, 2)->HandleClick(click);
    EXPECT_EQ(list->SelectedIndex(), 2);
    // The row gets the caller's event object itself and not a copy, so it must not be used once
    // the click has been handled.
    EXPECT_EQ(Row(*list, 2)->LastEvent, &click);
}

// Select stores the new index after OnSelect returns, so a removal inside the callback has to
// correct the pending index. Removing 2 while 5 is being selected gives index 4, removing 8 leaves
// 5, and removing 5 itself leaves no selection.
TEST_F(ListView, RemovalInsideASelectionCallbackKeepsTheSelectionOnItsItem) {
    struct Case {
        const char* name;
        int select;
        int removeInside;
        int expectedSelected;
        int expectedItem; // the item value the selection designates, -1 for none
    };
    const Case cases[] = {
        {"an earlier item", 5, 2, 4, 5},
        {"a later item", 5, 8, 5, 5},
        {"the item itself", 5, 5, -1, -1},
    };
    for (const Case& c : cases) {
        VexListView* list = MakeList({1920, 1080}, 10);
        Engine::Application::Step();
        // Made before the callback is installed. It provides a previous selection, so the callback
        // can see that index 1 is still stored while OnSelect runs for the new row.
        list->Select(1);
        RecordingRow::OnSelected = [&](RecordingRow& row) {
            if (row.Index() == c.select) {
                EXPECT_EQ(list->SelectedIndex(), 1) << "the previous selection while OnSelect runs";
                list->Remove(c.removeInside);
            }
        };
        list->Select(c.select);
        // The callback refers to the list and the case of this pass, so it is cleared before the
        // next pass makes new ones.
        RecordingRow::OnSelected = nullptr;
        EXPECT_EQ(list->SelectedIndex(), c.expectedSelected) << c.name;
        if (c.expectedItem >= 0) {
            // MakeList stores i at index i. Finding the value 5 at the corrected index shows that
            // the selection stayed with its item and not just with a number.
            EXPECT_EQ(*list->Items()[std::size_t(list->SelectedIndex())].Get<int>(), c.expectedItem)
                << c.name;
        }
        EXPECT_EQ(list->Items().size(), 9u);
        Engine::Object::DestroyImmediate(list->GetGameObject());
    }
}

// Select(4) is still running when the data goes away. It must not store 4 once the callback has
// returned.
TEST_F(ListView, ClearInsideASelectionCallbackLeavesNoSelection) {
    VexListView* list = MakeList({1920, 1080}, 10);
    Engine::Application::Step();
    RecordingRow::OnSelected = [&](RecordingRow&) { list->Clear(); };
    list->Select(4);
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_TRUE(list->Items().empty());
    Engine::Application::Step();
    EXPECT_TRUE(ActiveRows(*list).empty());
}

// Outside a selection in progress Remove leaves SelectedIndex alone: callers rely on the index
// they selected, even when it now designates another item or none.
TEST_F(ListView, RemovalOutsideASelectionDoesNotMoveSelectedIndex) {
    VexListView* list = MakeList({1920, 1080}, 10);
    Engine::Application::Step();
    list->Select(5, true);
    // Index 5 now designates the value 6, and after the next removal the value 7. The stored
    // number stays 5 through both.
    list->Remove(2);
    EXPECT_EQ(list->SelectedIndex(), 5);
    list->Remove(5);
    EXPECT_EQ(list->SelectedIndex(), 5);
    // Eight items are left at this point. Four more removals leave four, so index 5 lies past the
    // end.
    for (int i = 0; i < 4; ++i)
        list->Remove(0);
    EXPECT_EQ(list->SelectedIndex(), 5) << "designating no data now";
    Engine::Application::Step();
    list->Select(0, true);
    EXPECT_EQ(list->SelectedIndex(), 0) << "a selection designating no data moves no row";

    // A list that is not interactable keeps its index through Clear, whose Select(-1) it ignores.
    list->Select(2, true);
    list->SetInteractable(false);
    list->Clear();
    EXPECT_EQ(list->SelectedIndex(), 2);
    list->SetInteractable(true);
    // Fills the cleared list with the values 2 to 9, so index 5 holds the value 7.
    for (int i = 0; i < 8; ++i)
        list->AddItem(Tweska::Core::VexListItemData::From(i + 2));
    EXPECT_FALSE(list->Remove(99));
    // Keeps the item's data so that it can be removed by the object it refers to and not by its
    // index.
    const auto seven = list->Items()[5];
    EXPECT_TRUE(list->Remove(seven));
    EXPECT_EQ(list->FindItemIndex([](const Tweska::Core::VexListItemData& d) { return *d.Get<int>() == 7; }),
              -1);
    // The list does hold an item with the value 8, but From makes a new object. Items are matched
    // by identity, so this one is not found.
    EXPECT_FALSE(list->Remove(Tweska::Core::VexListItemData::From(8)))
        << "another object with an equal value";
}

// The list rests at 3000 - 1080 = 1920 when the removals begin. Ten rows are shorter than the
// view, so the upper bound drops to 0 and the list has to slide back there by itself.
TEST_F(ListView, RemovingAtTheEndSlidesBackInsideTheBounds) {
    VexListView* list = MakeList({1920, 1080}, 30);
    list->SlideToBottom(true);
    for (int i = 0; i < 20; ++i)
        list->Remove(0);
    Engine::Application::RunFrames(31);
    EXPECT_FLOAT_EQ(list->Position(), 0.0f);
    EXPECT_EQ(ActiveRows(*list).size(), 10u);
}

TEST_F(ListView, UpdateItemRedrawsTheShownRowAndIgnoresOutsideIndices) {
    VexListView* list = MakeList({1920, 1080}, 5);
    Engine::Application::Step();
    const int before = Row(*list, 1)->Redraws;
    list->UpdateItem(1, Tweska::Core::VexListItemData::From(std::string("new")));
    // The shown row is redrawn twice per update, and within the call, as no frame has run since. A
    // change that merges the two redraws alters this count.
    EXPECT_EQ(Row(*list, 1)->Redraws, before + 2);
    std::string text;
    EXPECT_TRUE(Row(*list, 1)->TryGetBinding(text));
    EXPECT_EQ(text, "new");
    // A binding of another type does not leave the output alone: 42 is reset to 0, so a caller
    // cannot keep a default value in it.
    int number = 42;
    EXPECT_FALSE(Row(*list, 1)->TryGetBinding(number));
    EXPECT_EQ(number, 0);
    // An index past the end does not append, and a negative one is ignored in the same way.
    list->UpdateItem(7, Tweska::Core::VexListItemData::From(1));
    list->UpdateItem(-1, Tweska::Core::VexListItemData::From(1));
    EXPECT_EQ(list->Items().size(), 5u);
}

TEST_F(ListView, RestingListWritesNoRowPositions) {
    VexListView* list = MakeList({1920, 1080}, 100);
    Engine::Application::Step();
    // -1 serves as a mark that no adjustment sets here. If it is still there after three frames,
    // the list did not touch the row while it rested.
    Row(*list, 3)->LastAdjust = -1;
    Engine::Application::RunFrames(3);
    EXPECT_FLOAT_EQ(Row(*list, 3)->LastAdjust, -1.0f);
    list->SlideTo(50, true);
    Engine::Application::Step();
    // The row is told how far it lies below the top as a fraction of the view: item 3 starts at
    // 300, the list stands at 50, so 250 of 1080.
    EXPECT_FLOAT_EQ(Row(*list, 3)->LastAdjust, (300 - 50) / 1080.0f);
}

TEST_F(ListView, TemplateWithoutARowIsRefusedByName) {
    auto* go = Engine::GameObject::CreateUI("List");
    auto* list = go->AddComponent<VexListView>();
    list->SetItemTemplate(BareTemplate);
    try {
        list->SetUp();
        // Reached when SetUp does not throw, and ends the test there. The message of the exception
        // must name both the template path and the missing component type.
        FAIL() << "no error";
    } catch (const Tweska::Core::VexListViewException& e) {
        EXPECT_NE(std::string(e.what()).find(BareTemplate), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("VexListViewItem"), std::string::npos) << e.what();
    }
    // This list was given no template path, which has to end in the same exception type as a
    // template that lacks the row component.
    auto* other = Engine::GameObject::CreateUI("Other")->AddComponent<VexListView>();
    EXPECT_THROW(other->SetUp(), Tweska::Core::VexListViewException) << "no template at all";
}

} // namespace
} // namespace ListViewTest
