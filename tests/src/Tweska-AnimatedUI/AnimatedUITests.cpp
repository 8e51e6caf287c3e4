// The animated UI control base under pointer input and selection: its looks, clicks and lifecycle.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/Core/VexAnimatedUI.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "tests/support/DisplaySupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tweska::Core::VexAnimatedUI;
using Tweska::Core::VexInstantAnimator;
using Tweska::Core::VexState;
using Tweska::Core::VexStateParameters;
using UIState = VexAnimatedUI::UIState;

// Drives one test control through real input, the event system and the frame loop, then reads back
// which look its animator is in and what opacity has been reached. Each look sets a different
// opacity on the same canvas group, so a single number tells them apart. The fixture starts a
// headless engine for each test, collects logged errors and fails the test in TearDown if there
// are some. The control copies its settings from TestButton::Next while it is constructed, so a
// test has to fill Next before it calls MakeButton.
constexpr auto Alpha = TWESKA_PROPERTY(Engine::CanvasGroup, Alpha);

// The opacity each look gives the control's look target.
constexpr float DefaultAlpha = 0.2f;
constexpr float HoverAlpha = 0.6f;
constexpr float SelectedAlpha = 1.0f;

// What the next test control describes (read when it wakes).
struct ButtonConfig {
    // A flag set to false makes the matching Config hook return nullopt, which leaves that look
    // empty or the control without a click animation.
    bool hoverLook = true;
    bool selectedLook = true;
    bool clickAnimation = true;
    // An unset duration keeps the control's standard one: 0.25 s for the default look and 0.5 s
    // for hover, which the selected look shares.
    std::optional<float> defaultTransition;
    std::optional<float> hoverTransition;
};

// A control whose looks set the opacity of a canvas group on an object of its
// own, whose click animation scales the control, and which records its hooks.
class TestButton : public VexAnimatedUI {
public:
    // Settings go through a static because AddComponent takes none and has already woken the
    // control when it returns. A member set afterwards would come too late for the Config hooks.
    static inline ButtonConfig Next;
    // Points to the log of the running fixture and does not own it. It is null outside a test, so
    // the hooks check it before writing.
    static inline std::vector<std::string>* Log = nullptr;

    // The durations are set in the constructor because the looks are built from them when the
    // control wakes.
    TestButton() : config_(Next) {
        if (config_.defaultTransition)
            SetDefaultTransition(*config_.defaultTransition);
        if (config_.hoverTransition)
            SetHoverTransition(*config_.hoverTransition);
    }

    // Creates the target on first use, since the Config hooks already need it while the control
    // wakes. The object is not a child of the control, so it outlives the control and its opacity
    // can still be read after the control is destroyed.
    Engine::CanvasGroup* Look() {
        if (look_ == nullptr)
            look_ = Engine::GameObject::Create("look")->AddComponent<Engine::CanvasGroup>();
        return look_;
    }
    float LookAlpha() { return Look()->Alpha(); }

    int clicks = 0;
    // Counted rather than flagged, so that a second call of the hook would show.
    int initializes = 0;
    // Facts seen inside OnInitialize.
    float alphaAtInitialize = -1;
    bool registeredAtInitialize = false;
    bool clickAnimatorAtInitialize = false;

protected:
    // The linear ease makes the opacity change by equal amounts per frame, which keeps the values
    // halfway through a transition predictable.
    std::optional<VexStateParameters> ConfigDefaultState() override {
        return VexStateParameters{VexState(Look(), Alpha, DefaultAlpha, Tweska::Core::EaseFunction::Linear)};
    }
    // Returning nullopt does not remove the state: the animator still lists it and can enter it,
    // but it changes no property.
    std::optional<VexStateParameters> ConfigHoverState() override {
        if (!config_.hoverLook)
            return std::nullopt;
        return VexStateParameters{VexState(Look(), Alpha, HoverAlpha, Tweska::Core::EaseFunction::Linear)};
    }
    std::optional<VexStateParameters> ConfigSelectedState() override {
        if (!config_.selectedLook)
            return std::nullopt;
        return VexStateParameters{VexState(Look(), Alpha, SelectedAlpha, Tweska::Core::EaseFunction::Linear)};
    }
    // The click animation writes the scale of the control and the looks write an opacity
    // elsewhere, so the two can run at the same time without overwriting each other.
    std::optional<VexInstantAnimator> ConfigClickAnimation() override {
        if (!config_.clickAnimation)
            return std::nullopt;
        Engine::RectTransform* rect = GetGameObject()->GetRectTransform();
        return 0.25f / Tweska::DSL::VLinear(rect, Tweska::Members::RectTransform::LocalScale,
                                            Engine::Vector3{0.5f, 0.5f, 1}, Engine::Vector3{1, 1, 1});
    }
    // Notes whether the click animation is already running, which proves that it starts before
    // this hook. The animator is optional, so its presence is tested before it is used.
    void OnClick(Engine::PointerEventData&) override {
        ++clicks;
        if (Log)
            Log->push_back(std::string("OnClick ") +
                           (ClickAnimator() && ClickAnimator()->IsPlaying() ? "animating" : "still"));
    }
    // These facts are sampled inside the hook because a look from outside would come after waking
    // has finished and could not tell what was ready at this moment.
    void OnInitialize() override {
        ++initializes;
        alphaAtInitialize = LookAlpha();
        registeredAtInitialize = Animator().IsRegistered();
        clickAnimatorAtInitialize = ClickAnimator().has_value();
    }
    // Logs the animator's registration, so the text shows whether it was stopped before or after
    // this hook.
    void OnTerminate() override {
        if (Log)
            Log->push_back(std::string("OnTerminate ") +
                           (Animator().IsRegistered() ? "registered" : "stopped"));
    }

private:
    ButtonConfig config_;
    Engine::CanvasGroup* look_ = nullptr;
};

// A headless engine on a virtual clock of 1/8 s frames, with input, an event
// system and an overlay canvas whose pixels are screen pixels.
class AnimatedUI : public ::testing::Test {
protected:
    // An eighth of a second has an exact binary form, so adding up frames gives 0.25, 0.5 or 1
    // without rounding error and a transition ends on a whole frame.
    static constexpr float Frame = 0.125f;
    // The middle of the 1920 by 1080 display. A control placed there covers 860 to 1060 across and
    // 490 to 590 in the other direction, so Outside is well clear of it.
    static constexpr Engine::Vector2 Centre{960, 540};
    static constexpr Engine::Vector2 Outside{100, 100};

    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(
            Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        Engine::InputSystem::Install();
        // A fixed display size makes the pointer positions mean the same on each machine that runs
        // the tests.
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
        // The callback captures the fixture, so TearDown has to unsubscribe it before the fixture
        // is destroyed.
        errorSubscription_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
                    errors.push_back(message);
            });
        // Next is static and would otherwise carry the settings of an earlier test into this one.
        TestButton::Next = {};
        TestButton::Log = &log;
        Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>()->SetScaleMode(
            Engine::CanvasScaleMode::ConstantPixelSize);
        canvas->AddComponent<Engine::GraphicRaycaster>();
        canvas_ = canvas->GetTransform();
    }
    void TearDown() override {
        // gtest evaluates the streamed message only when the check fails, so front is not called
        // on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Cleared before the engine shuts down, so that a hook running during shutdown does not
        // add to the log of a finished test.
        TestButton::Log = nullptr;
        Engine::Log::MessageReceived().Unsubscribe(errorSubscription_);
        Engine::Application::Shutdown();
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        Engine::Log::SetStderrEnabled(true);
    }

    // Not part of SetUp, because one case needs a control without an event system and the looping
    // tests want a fresh one for each row.
    static Engine::EventSystem* MakeEventSystem() {
        return Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    // A 200×100 control centred offset pixels from the screen's centre.
    TestButton* MakeButton(Engine::Vector2 offset = {0, 0}, const char* name = "button") {
        Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas_);
        go->GetRectTransform()->SetSizeDelta({200, 100});
        go->GetRectTransform()->SetAnchoredPosition(offset);
        go->AddComponent<Engine::Image>();
        // The control wakes inside this call: its looks are built and OnInitialize has run by the
        // time the pointer is returned.
        return go->AddComponent<TestButton>();
    }

    // Steps the virtual clock, with no real waiting: n frames are n eighths of a second, so the 16
    // frames of Settle make 2 s.
    static void Frames(int n = 1) { Engine::Application::RunFrames(n); }
    // Long enough for any transition of the tests to end.
    static void Settle() { Frames(16); }

    // Pointer input, each applied in a frame of its own.
    static void MoveTo(Engine::Vector2 p) {
        // Queueing alone has no effect on the control; the frame that follows delivers the event.
        Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(p));
        Frames();
    }
    // Press and release go into separate frames, so one click takes two frames, or 0.25 s of the
    // virtual clock.
    static void Click(Engine::Vector2 p) {
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, p));
        Frames();
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, p));
        Frames();
    }

    // Filled by the log subscription with errors and exceptions; one entry is enough to fail the
    // test in TearDown.
    std::vector<std::string> errors;
    std::vector<std::string> log;

private:
    Engine::Transform* canvas_ = nullptr;
    Engine::SubscriptionId errorSubscription_ = 0;
};

TEST_F(AnimatedUI, WakingBuildsTheThreeLooksAndShowsDefaultAtOnce) {
    struct Case {
        const char* name;
        ButtonConfig config;
        float defaultSeconds;
        float hoverSeconds;
    };
    const Case cases[] = {
        {"standard durations", {}, 0.25f, 0.5f},
        {"durations set by the control", {.defaultTransition = 1.0f, .hoverTransition = 2.0f}, 1.0f, 2.0f},
        {"no hover look, no click animation", {.hoverLook = false, .clickAnimation = false}, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestButton::Next = c.config;
        TestButton* button = MakeButton();

        // No frame has run since the control was made, so everything checked from here on was done
        // by waking alone, including the default opacity.
        EXPECT_EQ(button->initializes, 1);
        EXPECT_FLOAT_EQ(button->alphaAtInitialize, DefaultAlpha);
        EXPECT_TRUE(button->registeredAtInitialize);
        EXPECT_EQ(button->clickAnimatorAtInitialize, c.config.clickAnimation);
        EXPECT_EQ(button->LastState(), UIState::Default);
        EXPECT_EQ(button->Animator().CurrentState(), 0);

        const auto& states = button->Animator().StateList();
        ASSERT_EQ(states.size(), 3u);
        // The ID of a state equals both its position in the list and the value of its UIState. The
        // other tests depend on this when they cast a UIState to int and compare it with
        // CurrentState.
        EXPECT_EQ(states[0]->StateID, 0);
        EXPECT_EQ(states[1]->StateID, 1);
        EXPECT_EQ(states[2]->StateID, 2);
        EXPECT_FLOAT_EQ(states[0]->Duration, c.defaultSeconds);
        // Selected eases in as fast as Hover.
        EXPECT_FLOAT_EQ(states[1]->Duration, c.hoverSeconds);
        EXPECT_FLOAT_EQ(states[2]->Duration, c.hoverSeconds);
        // An empty look keeps its place, which is why the list has three entries in every case.
        EXPECT_EQ(button->Animator().IsStateEmpty(UIState::Hover), !c.config.hoverLook);
        EXPECT_FALSE(button->Animator().IsStateEmpty(UIState::Selected));

        // Destroyed at once rather than at the end of a frame, so the next case starts without
        // this control.
        Engine::Object::DestroyImmediate(button->GetGameObject());
    }
}

TEST_F(AnimatedUI, DestroyingTheControlStopsItsAnimatorThenCallsOnTerminateOnce) {
    TestButton* button = MakeButton();
    // Taken as a copy, because the control is gone when the registration is checked at the end.
    // The copy still reports what happened to the control's own animator.
    const Tweska::Core::VexStateAnimator animator = button->Animator();
    Engine::CanvasGroup* look = button->Look();
    Engine::PointerEventData pointer(nullptr);
    // The handler is called directly, so this test needs neither an event system nor pointer
    // movement.
    button->HandlePointerEnter(pointer);
    Frames(1);

    // Destruction takes effect at the end of the frame, mid-transition.
    Engine::Object::Destroy(button->GetGameObject());
    Frames(1);
    const float alpha = look->Alpha();
    // The hover transition lasts four frames and at most two have passed, so an opacity below the
    // hover value shows that the animator was stopped on the way.
    EXPECT_LT(alpha, HoverAlpha);
    EXPECT_EQ(log, (std::vector<std::string>{"OnTerminate stopped"}));
    EXPECT_FALSE(animator.IsRegistered());
    Settle();
    EXPECT_FLOAT_EQ(look->Alpha(), alpha); // the stopped animator writes nothing more
}

// Pointer steps through the event system, each followed by long enough for
// the transition it starts to end.
enum class Step { Enter, Exit, Click, ClickOutside, ClearSelection };

// The state and the pointer's place differ while the control is selected. The animator then shows
// Selected, and the last pointer look is remembered as the one to go back to when the selection
// ends.
struct Expectation {
    Step step;
    UIState state; // the animator's current state
    float alpha;   // the look target's opacity
    UIState last;  // where the pointer is
};

struct Script {
    const char* name;
    ButtonConfig config;
    std::vector<Expectation> steps;
};

TEST_F(AnimatedUI, TheLookFollowsThePointerAndTheSelection) {
    // The last two scripts show that state and opacity are separate matters. With no selected
    // look, a click still enters Selected but the opacity stays at 0.6, and moving the pointer
    // away leads to Default because there is no selected look to hold. With no hover look,
    // entering changes the state to Hover while the opacity stays at 0.2.
    const Script scripts[] = {
        {"hover follows the pointer",
         {},
         {{Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover},
          {Step::Exit, UIState::Default, DefaultAlpha, UIState::Default},
          {Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover}}},
        {"the selected look stays while the pointer comes and goes",
         {},
         {{Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover},
          {Step::Click, UIState::Selected, SelectedAlpha, UIState::Hover},
          {Step::Exit, UIState::Selected, SelectedAlpha, UIState::Default},
          {Step::Enter, UIState::Selected, SelectedAlpha, UIState::Hover},
          {Step::Exit, UIState::Selected, SelectedAlpha, UIState::Default},
          {Step::ClickOutside, UIState::Default, DefaultAlpha, UIState::Default}}},
        {"deselected while hovered returns to hover",
         {},
         {{Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover},
          {Step::Click, UIState::Selected, SelectedAlpha, UIState::Hover},
          {Step::ClearSelection, UIState::Hover, HoverAlpha, UIState::Hover}}},
        {"an empty selected look lets the pointer through",
         {.selectedLook = false},
         {{Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover},
          {Step::Click, UIState::Selected, HoverAlpha, UIState::Hover},
          {Step::Exit, UIState::Default, DefaultAlpha, UIState::Default},
          {Step::Enter, UIState::Hover, HoverAlpha, UIState::Hover},
          {Step::ClearSelection, UIState::Hover, HoverAlpha, UIState::Hover}}},
        {"a control without a hover look keeps its default look under the pointer",
         {.hoverLook = false},
         {{Step::Enter, UIState::Hover, DefaultAlpha, UIState::Hover},
          {Step::Click, UIState::Selected, SelectedAlpha, UIState::Hover},
          {Step::Exit, UIState::Selected, SelectedAlpha, UIState::Default},
          {Step::ClearSelection, UIState::Default, DefaultAlpha, UIState::Default}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // A new event system for each script keeps the selection of the previous one from leaking
        // in.
        Engine::EventSystem* events = MakeEventSystem();
        TestButton::Next = script.config;
        TestButton* button = MakeButton();
        // The pointer is parked off the control first, since the previous script may have left it
        // at the centre and Enter has to be a real movement.
        MoveTo(Outside);
        Settle();
        int i = 0;
        for (const Expectation& e : script.steps) {
            SCOPED_TRACE("step " + std::to_string(i++));
            switch (e.step) {
            case Step::Enter:
                MoveTo(Centre);
                break;
            case Step::Exit:
                MoveTo(Outside);
                break;
            case Step::Click:
                Click(Centre);
                break;
            case Step::ClickOutside:
                Click(Outside);
                break;
            case Step::ClearSelection:
                // Clears the selection without touching the pointer, so the control can be
                // deselected while it is still hovered. ClickOutside cannot test that, because it
                // takes the pointer away.
                events->SetSelectedGameObject(nullptr);
                break;
            }
            // The opacity is compared exactly, so the transition has to be over before the checks.
            Settle();
            EXPECT_EQ(button->Animator().CurrentState(), static_cast<int>(e.state));
            EXPECT_FLOAT_EQ(button->LookAlpha(), e.alpha);
            EXPECT_EQ(button->LastState(), e.last);
        }
        Engine::Object::DestroyImmediate(button->GetGameObject());
        Engine::Object::DestroyImmediate(events->GetGameObject());
        Frames();
    }
}

TEST_F(AnimatedUI, AClickAnimatesCallsOnClickRaisesTheEventThenSelects) {
    struct Case {
        const char* name;
        bool eventSystem;
        bool dragging;
        bool clickAnimation;
        std::vector<std::string> log;
        bool selected;
    };
    // A click that ends a drag is ignored completely: no animation, no hook, no event and no
    // selection. Without an event system the click itself still works, but nothing can be selected
    // and the default look remains.
    const Case cases[] = {
        {"plain click", true, false, true, {"OnClick animating", "OnClickEvent unselected"}, true},
        {"without an event system",
         false,
         false,
         true,
         {"OnClick animating", "OnClickEvent unselected"},
         false},
        {"the end of a drag", true, true, true, {}, false},
        {"without a click animation", true, false, false, {"OnClick still", "OnClickEvent unselected"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log lasts for the whole test, so the entries of the previous case have to
        // go.
        log.clear();
        Engine::EventSystem* events = c.eventSystem ? MakeEventSystem() : nullptr;
        TestButton::Next = {.clickAnimation = c.clickAnimation};
        TestButton* button = MakeButton();
        // Records whether the control is already selected when the event arrives. The expected
        // answer is unselected, which fixes the order: the event is raised first and the selection
        // follows.
        button->OnClickEvent().Subscribe([&] {
            const bool selected = events && events->CurrentSelectedGameObject() == button->GetGameObject();
            log.push_back(selected ? "OnClickEvent selected" : "OnClickEvent unselected");
        });

        // The click is delivered by hand so that the drag flag can be set freely. No frame runs
        // before the checks, so the click animation is still seen playing.
        Engine::PointerEventData pointer(events);
        pointer.Position = Centre;
        pointer.Dragging = c.dragging;
        button->OnPointerClick(pointer);

        EXPECT_EQ(log, c.log);
        EXPECT_EQ(button->ClickAnimator().has_value() && button->ClickAnimator()->IsPlaying(),
                  c.clickAnimation && !c.dragging);
        // The state changes as soon as the control is selected; only the opacity needs frames to
        // follow.
        EXPECT_EQ(button->Animator().CurrentState(),
                  static_cast<int>(c.selected ? UIState::Selected : UIState::Default));
        if (events) {
            EXPECT_EQ(events->CurrentSelectedGameObject(), c.selected ? button->GetGameObject() : nullptr);
        }

        Engine::Object::DestroyImmediate(button->GetGameObject());
        if (events)
            Engine::Object::DestroyImmediate(events->GetGameObject());
        Frames();
    }
}

TEST_F(AnimatedUI, ClickingAnotherControlMovesTheSelectedLookToIt) {
    Engine::EventSystem* events = MakeEventSystem();
    // The two controls are centred at 560 and 1360 across and each is 200 wide, so they do not
    // overlap and each click reaches just one of them.
    TestButton* a = MakeButton({-400, 0}, "a");
    TestButton* b = MakeButton({400, 0}, "b");
    int aClicks = 0;
    a->OnClickEvent().Subscribe([&] { ++aClicks; });
    const Engine::Vector2 overA = Centre + Engine::Vector2{-400, 0};
    const Engine::Vector2 overB = Centre + Engine::Vector2{400, 0};

    MoveTo(overA);
    Click(overA);
    Click(overA); // a second click on the selected control animates and raises again
    Settle();
    // The event and the hook are counted separately, and both have to see the second click even
    // though the selection did not change.
    EXPECT_EQ(aClicks, 2);
    EXPECT_EQ(a->clicks, 2);
    EXPECT_EQ(events->CurrentSelectedGameObject(), a->GetGameObject());
    EXPECT_FLOAT_EQ(a->LookAlpha(), SelectedAlpha);

    MoveTo(overB);
    Click(overB);
    Settle();
    EXPECT_EQ(events->CurrentSelectedGameObject(), b->GetGameObject());
    // Selecting the second control deselects the first. The pointer has left the first one too, so
    // it returns to its default look and not to hover.
    EXPECT_EQ(a->Animator().CurrentState(), static_cast<int>(UIState::Default));
    EXPECT_FLOAT_EQ(a->LookAlpha(), DefaultAlpha);
    EXPECT_FLOAT_EQ(b->LookAlpha(), SelectedAlpha);
    EXPECT_EQ(b->clicks, 1);
    // Two entries come from the first control and one from the second. All of them say animating,
    // so a click on a control that is already selected starts the animation as well.
    EXPECT_EQ(log, (std::vector<std::string>{"OnClick animating", "OnClick animating", "OnClick animating"}));
}

TEST_F(AnimatedUI, EachLookEasesInOverItsOwnDuration) {
    struct Case {
        const char* name;
        ButtonConfig config;
        Step before; // puts the control where the step starts from
        Step step;
        int frames; // the step's own frame included
        float to;
    };
    // The frame counts are the durations divided by 0.125 s: 0.5 s of hover gives 4, 0.25 s of
    // default gives 2, and the longer settings of 1 s and 0.5 s give 8 and 4.
    const Case cases[] = {
        {"enter: the hover duration", {}, Step::Exit, Step::Enter, 4, HoverAlpha},
        {"exit: the default duration", {}, Step::Enter, Step::Exit, 2, DefaultAlpha},
        {"click: selected takes the hover duration", {}, Step::Enter, Step::Click, 4, SelectedAlpha},
        {"a longer hover set by the control",
         {.hoverTransition = 1.0f},
         Step::Exit,
         Step::Enter,
         8,
         HoverAlpha},
        {"a longer default set by the control",
         {.defaultTransition = 0.5f},
         Step::Enter,
         Step::Exit,
         4,
         DefaultAlpha},
    };
    // Works without captures because the helpers it calls are static. It does not settle, unlike
    // the steps of the script test, so that the transition can be followed frame by frame.
    auto run = [](Step step) {
        switch (step) {
        case Step::Enter:
            MoveTo(Centre);
            break;
        case Step::Exit:
            MoveTo(Outside);
            break;
        // The press takes a frame; the release frame selects.
        case Step::Click:
            Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, Centre));
            Frames();
            Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, Centre));
            Frames();
            break;
        default:
            // Inside the lambda this returns from the lambda only; the failure is recorded and the
            // test goes on.
            FAIL();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::EventSystem* events = MakeEventSystem();
        TestButton::Next = c.config;
        TestButton* button = MakeButton();
        run(c.before);
        // The starting look has to be complete, or the distance measured from it would be wrong.
        Settle();
        const float from = button->LookAlpha();

        run(c.step);
        // One frame has already passed inside the step and one is kept for the end. A two-frame
        // transition therefore runs none here.
        Frames(c.frames - 2);
        // One frame short of the duration the look is still on its way...
        const float almost = button->LookAlpha();
        EXPECT_NE(almost, c.to);
        // Being nearer than at the start shows that the transition is under way. For the first
        // case three of four linear frames take the opacity from 0.2 to about 0.5, which leaves
        // 0.1 of the original 0.4.
        EXPECT_LT(std::abs(almost - c.to), std::abs(from - c.to));
        // ...and the frame that completes it lands exactly on it.
        Frames(1);
        EXPECT_FLOAT_EQ(button->LookAlpha(), c.to);
        // The animator has to go idle in the same frame in which it reaches the target, not one
        // frame later.
        EXPECT_FALSE(button->Animator().IsWorking());

        Engine::Object::DestroyImmediate(button->GetGameObject());
        Engine::Object::DestroyImmediate(events->GetGameObject());
        Frames();
    }
}

} // namespace
