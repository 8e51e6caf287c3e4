// Tests of the widgets' state machines: toggles and toggle groups, sliders, scrollbars, dropdowns
// and the colour and scale transitions of selectables.
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"

#include <string>
#include <vector>

namespace Engine {
namespace {

// Runs toggles, sliders, scrollbars, dropdowns and buttons on a headless engine and checks the
// value, the notifications and the visible parts after each change. Each test builds its widget
// under the canvas from the set-up, then either calls setters or sends pointer and key input,
// whose helpers run the frame that applies it. The canvas has no reference resolution, so it keeps
// a constant pixel size and the tests can aim at fixed screen points around the centre, (960,
// 540). Most tables of cases reuse one widget, so a row can depend on the state the row before
// left behind.
class WidgetTest : public UITest::UIFixture {
protected:
    // The base set-up comes first because it initializes the engine in which the event system and
    // the canvas are then created.
    void SetUp() override {
        UIFixture::SetUp();
        events_ = MakeEventSystem();
        canvas_ = MakeCanvas("Canvas");
    }
    // Kept so that a test can ask which object holds the selection.
    EventSystem* events_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_F(WidgetTest, ToggleGroupsKeepOneOnUnlessSwitchingOffIsAllowed) {
    auto* group = GameObject::CreateUI("Group", canvas_->GetTransform())->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UIFactory::CreateToggle(canvas_->GetTransform(), "Option " + std::to_string(i));
        t->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, -60.0f * i});
        // Option 0 is on before it joins the group and before anything subscribes, so the steps
        // start from one active toggle and an empty log.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the callback runs;
        // the log is shared by reference, so it records the order across toggles.
        t->OnValueChanged().Subscribe(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    Frames();
    // Screen centre of option i, matching the 60 unit spacing above: option 2 is at y = 540 - 120
    // = 420.
    auto at = [](int i) { return Vector2{960, 540 - 60.0f * static_cast<float>(i)}; };

    struct Step {
        const char* what;
        int click;
        bool allowOff;
        std::vector<std::string> log;
        std::vector<bool> on;
    };
    // The steps form one sequence. The first also fixes the order of notifications: the toggle
    // being turned off reports before the one being turned on.
    const Step steps[] = {
        {"turning another on turns the first off", 1, false, {"0 off", "1 on"}, {false, true, false}},
        {"the last one on stays on", 1, false, {}, {false, true, false}},
        {"unless switching off is allowed", 1, true, {"1 off"}, {false, false, false}},
        {"then any one turns on alone", 2, true, {"2 on"}, {false, false, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        group->SetAllowSwitchOff(s.allowOff);
        // Cleared after the group's setting changes, so the log holds just what the click causes.
        log.clear();
        Click(at(s.click));
        EXPECT_EQ(log, s.log);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(toggles[static_cast<std::size_t>(i)]->IsOn(), s.on[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(group->FirstActiveToggle(), toggles[2]);
    // Quiet changes stay quiet; the check marks fade to match.
    log.clear();
    // The group rule still applies without notifications: turning option 0 on turns option 2 off,
    // and neither reports.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(toggles[2]->IsOn());
    // The alphas are compared exactly, so the fades must have ended by now, not just come close.
    Frames(20);
    EXPECT_EQ(toggles[0]->Checkmark()->TintColor().a, 1);
    EXPECT_EQ(toggles[2]->Checkmark()->TintColor().a, 0);
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, SlidersClampRoundAndReportTheirValue) {
    Slider* slider = UIFactory::CreateSlider(canvas_->GetTransform());
    std::vector<float> reported;
    slider->OnValueChanged().Subscribe([&](float v) { reported.push_back(v); });
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float set;
        float expected;
        bool reports;
        float normalized;
    };
    // Rounding 3.6 gives 4, and 4.4 then rounds to the 4 already held, hence no report. With
    // minimum 10 and maximum 0, the value 3 is normalized as (3 - 10) / (0 - 10) = 0.7.
    const Case cases[] = {
        {"inside the range", 0, 1, false, 0.25f, 0.25f, true, 0.25f},
        {"above the maximum", 0, 1, false, 2, 1, true, 1},
        {"below the minimum", 0, 1, false, -3, 0, true, 0},
        {"whole numbers round", 0, 10, true, 3.6f, 4, true, 0.4f},
        {"rounding to the same value is no change", 0, 10, true, 4.4f, 4, false, 0.4f},
        {"a range running downwards", 10, 0, false, 3, 3, true, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Changing the range or the rounding can itself move the value, so earlier reports are
        // dropped and the count covers SetValue alone.
        reported.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.expected);
        EXPECT_EQ(reported.size(), c.reports ? 1u : 0u);
        EXPECT_NEAR(slider->NormalizedValue(), c.normalized, 1e-5f);
        // The fill's end and the handle share the normalized value as their anchor, so they stay
        // together for ranges other than 0 to 1 too.
        EXPECT_NEAR(slider->FillRect()->AnchorMax().x, c.normalized, 1e-5f);
        EXPECT_NEAR(slider->HandleRect()->AnchorMin().x, c.normalized, 1e-5f);
    }
    reported.clear();
    slider->SetValueWithoutNotify(5);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(slider->Value(), 5);
}

TEST_F(WidgetTest, SlidersFollowThePointerAndTheArrowKeys) {
    Slider* slider = UIFactory::CreateSlider(canvas_->GetTransform());
    Frames();
    // The handle slides over 320 − 2 × 16 = 288 units centred on the screen.
    auto at = [](float t) { return Vector2{960 - 144 + 288 * t, 540}; };
    MoveTo(at(0.75f));
    Press(at(0.75f));
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    // Dragging moves it from the first movement on, without a threshold.
    MoveTo(at(0.75f) + Vector2{2, 0});
    EXPECT_NEAR(slider->Value(), 0.75f + 2.0f / 288, 1e-3f);
    // The button is still down, so this continues the drag. The point is x = 816 - 144 = 672, left
    // of the handle's travel, and the value stops at the minimum.
    MoveTo(at(-0.5f));
    Release(at(-0.5f));
    EXPECT_EQ(slider->Value(), 0);
    // Selected by the press, it steps with the arrows along its axis.
    Key(KeyCode::RightArrow);
    EXPECT_NEAR(slider->Value(), 0.1f, 1e-5f);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // From the 0.1 left by the previous key, one step on the range 0 to 10 ends on the whole value
    // 1.
    Key(KeyCode::RightArrow);
    EXPECT_EQ(slider->Value(), 1);
    // Reversed, the right end is the minimum.
    slider->SetDirection(SliderDirection::RightToLeft);
    Frames();
    // The point is 0.9 of the way from the left, so 0.1 from the right end, which is 1 on the
    // range 0 to 10.
    Click(at(0.9f));
    EXPECT_EQ(slider->Value(), 1);
}

TEST_F(WidgetTest, ScrollbarsSnapToStepsAndSizeTheirHandle) {
    Scrollbar* bar = UIFactory::CreateScrollbar(canvas_->GetTransform(), SliderDirection::LeftToRight);
    struct Case {
        int steps;
        float size, set, expected;
    };
    // Five steps put the stops 1 / (5 - 1) = 0.25 apart: 0.37 snaps to 0.25 and 0.9 to 1. Zero
    // steps leave the value continuous, though still clamped, as 1.5 shows.
    const Case cases[] = {
        {0, 0.2f, 0.37f, 0.37f}, {5, 0.2f, 0.37f, 0.25f}, {5, 0.5f, 0.9f, 1}, {0, 0.5f, 1.5f, 1}};
    for (const Case& c : cases) {
        bar->SetNumberOfSteps(c.steps);
        bar->SetSize(c.size);
        bar->SetValue(c.set);
        EXPECT_NEAR(bar->Value(), c.expected, 1e-5f);
        // The handle takes size of the bar and slides over the rest.
        const RectTransform* handle = bar->HandleRect();
        // With size 0.5 and value 1 the handle spans 0.5 to 1; scaling by 1 - size keeps it inside
        // the bar at both ends.
        EXPECT_NEAR(handle->AnchorMin().x, (1 - c.size) * c.expected, 1e-5f);
        EXPECT_NEAR(handle->AnchorMax().x - handle->AnchorMin().x, c.size, 1e-5f);
    }
    // A press beside the handle pages towards the pointer.
    bar->SetNumberOfSteps(0);
    bar->SetSize(0.25f);
    bar->SetValue(0);
    Frames();
    // At value 0 the handle covers the left quarter, so this point is to its right, and one click
    // advances the value by 0.25, equal to the handle's size.
    Click({960 + 140, 540});
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-5f);
}

TEST_F(WidgetTest, DropdownsShowTheirChoiceAndChooseFromTheirList) {
    Dropdown* dropdown = UIFactory::CreateDropdown(canvas_->GetTransform(), {"Easy", "Normal", "Hard"});
    std::vector<int> reported;
    dropdown->OnValueChanged().Subscribe([&](int v) { reported.push_back(v); });
    EXPECT_EQ(dropdown->CaptionText()->Text(), "Easy");
    struct Case {
        int set;
        int expected;
        const char* caption;
        bool reports;
    };
    // Out of range indices clamp to the three options. 5 becomes 2, which the first case already
    // chose, so it is not reported; -1 becomes 0 and is.
    const Case cases[] = {{2, 2, "Hard", true}, {5, 2, "Hard", false}, {-1, 0, "Easy", true}};
    for (const Case& c : cases) {
        reported.clear();
        dropdown->SetValue(c.set);
        EXPECT_EQ(dropdown->Value(), c.expected);
        EXPECT_EQ(dropdown->CaptionText()->Text(), c.caption);
        EXPECT_EQ(reported.size(), c.reports ? 1u : 0u);
    }
    reported.clear();
    Frames();
    // The list opens below: items of 40 after 4 of padding, from the dropdown's bottom edge (510).
    Click({960, 540});
    ASSERT_TRUE(dropdown->IsExpanded());
    Frames();
    // The middle of the second item: down 4 of padding, one whole item of 40 and half an item of
    // 20, giving y = 446.
    Click({960, 510 - 4 - 20 - 40});
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(dropdown->CaptionText()->Text(), "Normal");
    Frames();
    EXPECT_FALSE(dropdown->IsExpanded());
    // Beside the list, or Escape: closed and unchanged.
    Click({960, 540});
    ASSERT_TRUE(dropdown->IsExpanded());
    Frames();
    Click({200, 900});
    Frames();
    EXPECT_FALSE(dropdown->IsExpanded());
    Click({960, 540});
    Frames();
    Key(KeyCode::Escape);
    Frames();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    // Closing the list with Escape leaves the dropdown itself selected.
    EXPECT_EQ(events_->CurrentSelectedGameObject(), dropdown->GetGameObject());
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->CaptionText()->Text(), "");
}

TEST_F(WidgetTest, TransitionsShowEachState) {
    Button* button = UIFactory::CreateButton(canvas_->GetTransform(), "Play");
    Graphic* target = button->TargetGraphic();
    ColorBlock colors;
    colors.normal = {1, 1, 1, 1};
    colors.highlighted = {0.5f, 0.5f, 1, 1};
    colors.pressed = {0.2f, 0.2f, 0.2f, 1};
    colors.disabled = {1, 1, 1, 0.5f};
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    Frames();
    struct Step {
        const char* what;
        int action; // 0 hover, 1 press, 2 release, 3 leave, 4 disable
        SelectionState state;
        Color tint;
    };
    // Each step continues from the one before: the press selects the button, so it stays selected
    // after the release and after the pointer leaves.
    const Step steps[] = {
        {"hovered", 0, SelectionState::Highlighted, colors.highlighted},
        {"pressed", 1, SelectionState::Pressed, colors.pressed},
        {"released: selected", 2, SelectionState::Selected, colors.selected},
        {"left, still selected", 3, SelectionState::Selected, colors.selected},
        {"disabled", 4, SelectionState::Disabled, colors.disabled},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.action) {
        case 0:
            MoveTo({960, 540});
            break;
        case 1:
            Press({960, 540});
            break;
        case 2:
            Release({960, 540});
            break;
        case 3:
            MoveTo({100, 100});
            break;
        case 4:
            // No frame runs between this call and the state check below, so the state must change
            // at once; only the tint may take time.
            button->SetInteractable(false);
            break;
        }
        EXPECT_EQ(button->CurrentSelectionState(), s.state);
        // The fade takes 0.1 s of unscaled time.
        Frames(8);
        const Color tint = target->TintColor();
        EXPECT_NEAR(tint.r, s.tint.r, 1e-4f);
        EXPECT_NEAR(tint.a, s.tint.a, 1e-4f);
    }
    // The scale transition sizes the widget instead.
    button->SetInteractable(true);
    button->SetTransitionMode(SelectableTransition::Scale);
    // The pointer was left at (100, 100), so it has to return to the button for the highlighted
    // scale to apply.
    MoveTo({960, 540});
    Frames(10);
    EXPECT_NEAR(button->GetTransform()->LocalScale().x, button->Scales().highlighted, 1e-4f);
}

} // namespace
} // namespace Engine
