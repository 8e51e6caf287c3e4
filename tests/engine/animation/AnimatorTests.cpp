// The state-machine animator: normalised-time seeks, events fired once per crossing, the speed
// parameter, transitions, keyframe clips, and scaled or unscaled frame time.
#include "engine/animation/Animator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// A timeline that records the times it was sampled at.
class RecordingTimeline : public IAnimationTimeline {
public:
    explicit RecordingTimeline(float length) : length_(length) {}
    float Length() const override { return length_; }
    void Sample(float time) override { samples.push_back(time); }
    std::vector<float> samples;

private:
    float length_;
};

// Something a clip animates.
class Fader : public Behaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    // Starts outside the 0 to 1 range the clips here write, so a fader that was not sampled can be
    // told from one sampled at 0.
    float alpha_ = -1;
};

// Tests mostly drive an animator by hand with Advance(seconds); only the frame-time test goes
// through the application's loop. The first state added to an animator is the one that plays by
// default.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The virtual clock moves 0.1 s per frame however long the test takes, so RunFrames(3) is
        // 0.3 s of animation on a slow machine too.
        Application::Initialize(ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 0.1});
    }
    void TearDown() override { Application::Shutdown(); }

    Animator* MakeAnimator() { return GameObject::Create("Animated")->AddComponent<Animator>(); }
    // A state of `length` seconds with events named by their time.
    AnimatorState& StateWithEvents(Animator& animator, const std::string& name, float length,
                                   std::initializer_list<float> times) {
        // The returned reference lets a test add further events and transitions. Tests finish
        // configuring a state before they add the next one, so none relies on the reference
        // surviving another AddState.
        auto& state = animator.AddState(name, std::make_shared<RecordingTimeline>(length));
        for (float t : times)
            state.AddEvent(t,
                           [this, name, t] { fired.push_back(name + "@" + std::to_string(t).substr(0, 5)); });
        return state;
    }
    // Shared by all animators of a test, so a test with several cases clears it between them.
    std::vector<std::string> fired;
};

// Seeks are given as a share of the length: 0.98 of 10 s is 9.8 s, and the event exactly there
// still fires. A seek to 0.99 is 9.9 s, which leaves 9.95 and the end. Seeking to 1.0 still fires
// the event at the end.
TEST_F(AnimatorTest, ASeekFiresOnlyTheEventsFromThatTimeOn) {
    struct Case {
        float seek;
        std::vector<std::string> expected;
    };
    // A 10 s state with events at 0, 5, 9.8, 9.95 and its end.
    const Case cases[] = {
        {0.99f, {"Intro@9.950", "Intro@10.00"}},
        {0.98f, {"Intro@9.800", "Intro@9.950", "Intro@10.00"}},
        {0.0f, {"Intro@0.000", "Intro@5.000", "Intro@9.800", "Intro@9.950", "Intro@10.00"}},
        {1.0f, {"Intro@10.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seek);
        Animator* animator = MakeAnimator();
        // Added first so that it is the default; "Intro" then plays only because of the Play call.
        StateWithEvents(*animator, "Idle", 1, {});
        StateWithEvents(*animator, "Intro", 10, {0, 5, 9.8f, 9.95f, 10});
        // Drops what the previous case recorded.
        fired.clear();
        animator->Play("Intro", 0, c.seek);
        // Twelve seconds pass the end even from a seek to 0; the extra frames show that a state
        // resting at its end does not fire its end event again.
        for (int i = 0; i < 12; ++i)
            animator->Advance(1);
        EXPECT_EQ(fired, c.expected);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 1.0f) << "holds its end";
    }
}

TEST_F(AnimatorTest, ALongFrameFiresEveryEventItCrossesInOrderOnce) {
    Animator* animator = MakeAnimator();
    auto& state = StateWithEvents(*animator, "Summary", 2, {0.5f, 0.25f, 1.5f, 1.0f});
    state.AddEvent(1.0f, [this] { fired.push_back("second at 1"); });
    // Stops at 0.1 s, short of the earliest event at 0.25 s.
    animator->Advance(0.1f);
    EXPECT_TRUE(fired.empty());
    // Runs from 0.1 s far past the 2 s end, so the whole rest of the state falls into one frame.
    animator->Advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"Summary@0.250", "Summary@0.500", "Summary@1.000",
                                               "second at 1", "Summary@1.500"}));
    animator->Advance(5);
    EXPECT_EQ(fired.size(), 5u) << "nothing fires twice";

    // A looping state crossed several times in one frame fires each crossing.
    fired.clear();
    StateWithEvents(*animator, "Spin", 1, {0.0f, 0.5f}).SetLoop(true);
    // Counted from 0.25 s, the crossings are 0.5, 1.0, 1.5, 2.0 and 2.5 s. The whole seconds are
    // the event at 0 of the next lap.
    animator->Play("Spin", 0, 0.25f);
    animator->Advance(2.5f); // 0.25 → 2.75
    EXPECT_EQ(fired, (std::vector<std::string>{"Spin@0.500", "Spin@0.000", "Spin@0.500", "Spin@0.000",
                                               "Spin@0.500"}));
    // For a looping state the normalised time keeps counting laps instead of wrapping: two full
    // laps and 0.75 of the third.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 2.75f);
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheOldStatesEvents) {
    Animator* animator = MakeAnimator();
    auto& start = StateWithEvents(*animator, "StartGame", 1, {0.2f, 0.8f});
    // This event records nothing itself; its effect shows in the missing event at 0.8 s, which
    // lies in the same frame but after the switch.
    start.AddEvent(0.5f, [animator] { animator->Play("Leave", 0, 0); });
    StateWithEvents(*animator, "Leave", 1, {0.0f, 0.5f});
    // The frame ends with the switch: the 1.5 s left after the event at 0.5 s are not passed on to
    // "Leave", so even its event at 0 waits for the next Advance.
    animator->Advance(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"StartGame@0.200"}));
    EXPECT_TRUE(animator->IsInState("Leave"));
    // Starts "Leave" from 0 and fires its event there as well as the one at 0.5 s.
    animator->Advance(0.6f);
    EXPECT_EQ(fired, (std::vector<std::string>{"StartGame@0.200", "Leave@0.000", "Leave@0.500"}));
}

// A controller whose methods an animation calls.
class TitleController : public Behaviour {
public:
    void Skiped() { ++skipped; }
    int skipped = 0;
};

TEST_F(AnimatorTest, EventsCallMethodsOfObjectsWhileTheyLive) {
    auto* controller = GameObject::Create("Title")->AddComponent<TitleController>();
    Animator* animator = MakeAnimator();
    // The event takes an object and a member function instead of a closure, which is what lets the
    // animator notice that the object has been destroyed.
    StateWithEvents(*animator, "StartupAnimation", 1, {})
        .AddEvent(0.5f, controller, &TitleController::Skiped);
    animator->Advance(0.6f);
    EXPECT_EQ(controller->skipped, 1);
    // The controller sits on a game object of its own, so the animator and its state survive this.
    Object::DestroyImmediate(controller->GetGameObject());
    // The explicit time 0 restarts the state. It already stands at 0.6 s, past the event, and
    // would not reach 0.5 s again otherwise.
    animator->Play("StartupAnimation", 0, 0);
    animator->Advance(0.6f); // the controller is gone: nothing is called
}

// Play without a time does not restart a state that is already playing, so repeated calls do no
// harm. An explicit time of 0 is what asks for a restart.
TEST_F(AnimatorTest, PlayWithoutATimeLeavesThePlayingStateAlone) {
    Animator* animator = MakeAnimator();
    StateWithEvents(*animator, "Show", 1, {0.0f});
    animator->Play("Show");
    animator->Advance(0.5f);
    animator->Play("Show");
    // The second Play left the state at the 0.5 it had reached.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5f);
    animator->Play("Show", 0, 0);
    animator->Advance(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Show@0.000", "Show@0.000"}))
        << "a restart fires its start again";
}

TEST_F(AnimatorTest, TheSpeedParameterHoldsAndReleasesAState) {
    Animator* animator = MakeAnimator();
    animator->AddParameter("Speed", AnimatorControllerParameterType::Float, 1);
    // The state's time advances by frame time multiplied by the parameter's current value.
    StateWithEvents(*animator, "SummaryStage2", 4, {3}).SetSpeedParameter("Speed");
    animator->Advance(1);
    // The parameter is addressed by its hash here and by its name further down; both must reach
    // the same value.
    animator->SetFloat(Animator::StringToHash("Speed"), 0);
    animator->Advance(10);
    // One second at speed 1 is 0.25 of the 4 s state, and ten seconds at speed 0 add nothing.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.25f);
    EXPECT_TRUE(fired.empty());
    animator->SetFloat("Speed", 2);
    // One second at speed 2 moves from 1 s to 3 s, which is 0.75 of the length. The event at 3 s
    // lies exactly at the end of the frame and still fires.
    animator->Advance(1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.75f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AnimatorTest, TransitionsFollowExitTimesAndConditions) {
    Animator* animator = MakeAnimator();
    animator->AddParameter("Open", AnimatorControllerParameterType::Bool);
    animator->AddParameter("Quit", AnimatorControllerParameterType::Trigger);
    auto& enter = StateWithEvents(*animator, "Enter", 1, {0.9f});
    // Exit times are shares of the state's own length: 0.5 is 0.5 s in this 1 s state, while 0.75
    // in the 2 s "Idle" below is 1.5 s.
    enter.AddTransition({.Destination = "Idle", .ExitTime = 0.5f});
    auto& idle = StateWithEvents(*animator, "Idle", 2, {0.0f, 0.5f});
    idle.SetLoop(true);
    // Has no exit time, so it can be taken at any point of the loop.
    idle.AddTransition({.Destination = "Open", .Conditions = {{AnimatorConditionMode::If, "Open"}}});
    idle.AddTransition(
        {.Destination = "Quit", .Conditions = {{AnimatorConditionMode::If, "Quit"}}, .ExitTime = 0.75f});
    StateWithEvents(*animator, "Open", 1, {});
    StateWithEvents(*animator, "Quit", 1, {0.0f});

    // The exit at 0.5 s hands the other 0.6 s to "Idle"; the event after the exit never fires.
    animator->Advance(1.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // 0.6 s of the 2 s "Idle" is 0.3.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.3f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Idle@0.000", "Idle@0.500"}));

    // A trigger waits for the exit time and is consumed by the transition it takes.
    animator->SetTrigger("Quit");
    animator->Advance(0.2f); // 0.3 → 0.4: before the exit at 0.75
    EXPECT_TRUE(animator->IsInState("Idle"));
    // From 0.4 to 0.75 is 0.35 of 2 s, so 0.7 s; the other 0.3 s of the frame go to the 1 s
    // "Quit", which therefore stands at 0.3.
    animator->Advance(1.0f); // reaches 0.75 after 0.7 s
    EXPECT_TRUE(animator->IsInState("Quit"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.3f);
    animator->Play("Idle", 0, 0);
    // Three seconds are one and a half laps and pass the exit at 0.75; a trigger still set would
    // lead to "Quit" again.
    animator->Advance(3);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger was consumed";

    // A condition without exit time switches in the frame it holds.
    animator->SetBool("Open", true);
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    // Capturing starts before the animator exists, so the warnings of the calls below all end up
    // here.
    TestSupport::LogCapture log;
    Animator* animator = MakeAnimator();
    StateWithEvents(*animator, "Idle", 1, {});
    animator->Play("Missing", 0, 0.5f);
    // No parameter "Speed" has been added to this animator, so this call is the source of the
    // "does not exist" message.
    animator->SetFloat("Speed", 0);
    animator->AddParameter("Flag", AnimatorControllerParameterType::Bool);
    // The parameter exists but has another type; the call must warn and leave the value false
    // instead of converting 1 to true.
    animator->SetFloat("Flag", 1);
    EXPECT_FALSE(animator->GetBool("Flag"));
    EXPECT_NE(log.Messages().find("state 'Missing' could not be found"), std::string::npos) << log.Messages();
    EXPECT_NE(log.Messages().find("does not exist"), std::string::npos);
    EXPECT_NE(log.Messages().find("'Flag' is not a float"), std::string::npos);
    animator->Advance(0.25f);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the default state plays";
}

TEST_F(AnimatorTest, ClipsDriveMembersOnScaledOrUnscaledFrameTime) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float expected; // alpha after 3 frames of 0.1 s
    };
    // With a time scale of 0, Normal stands still and UnscaledTime moves on as if the scale were
    // 1.
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 1, 0.3f},
        {AnimatorUpdateMode::Normal, 0, 0.0f},
        {AnimatorUpdateMode::UnscaledTime, 0, 0.3f},
    };
    for (const Case& c : cases) {
        // Packs mode and scale into one number, the mode in the tens, so a failure tells which
        // case it belongs to.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.timeScale));
        auto* go = GameObject::Create("Panel");
        auto* fader = go->AddComponent<Fader>();
        auto clip = std::make_shared<AnimationClip>();
        // Alpha rises from 0 to 1 over one second, so its value equals the seconds the state has
        // played: three frames of 0.1 s give 0.3.
        clip->AddTrack(fader, &Fader::SetAlpha, {{0, 0.0f}, {1, 1.0f}});
        auto* animator = go->AddComponent<Animator>();
        animator->SetUpdateMode(c.mode);
        animator->AddState("Fade", clip);
        Time::SetTimeScale(c.timeScale);
        Application::RunFrames(3);
        // In the frozen case the expected 0 still proves a sample at time 0, since the fader
        // starts at -1. The tolerance allows for rounding when 0.1 is added up.
        EXPECT_NEAR(fader->Alpha(), c.expected, 1e-5f);
        // The scale is global and would carry over into the next case and later tests.
        Time::SetTimeScale(1);
        Object::Destroy(go);
    }
}

TEST_F(AnimatorTest, ClipTracksHoldTheirEndsAndStepOrEase) {
    float linear = -1, stepped = -1, eased = -1;
    AnimationClip clip;
    // The keys are given in reverse; the track has to sort them, or the value at 1.5 s would come
    // out wrong.
    clip.AddTrack<float>([&](float v) { linear = v; }, {{2, 20.0f}, {1, 10.0f}});
    clip.AddTrack<float>([&](float v) { stepped = v; }, {{1, 10.0f}, {2, 20.0f}}, KeyInterpolation::Constant);
    // The easing function reshapes the share of the way between two keys. At 1.5 s that share is
    // 0.5, eased to 0.25, so the value is 10 + 0.25 * 10 = 12.5.
    clip.AddTrack<float>([&](float v) { eased = v; }, {{1, 10.0f}, {2, 20.0f}}, KeyInterpolation::Linear,
                         [](float t) { return t * t; });
    // A clip is as long as its last key, although these tracks have no key before 1 s.
    EXPECT_FLOAT_EQ(clip.Length(), 2);
    struct Case {
        float time, linear, stepped, eased;
    };
    // Time 0 lies before the first key and gives the first value; time 3 lies after the last and
    // gives the last. At 1.5 s the stepped track still holds 10, and it changes only on reaching
    // the key at 2 s.
    const Case cases[] = {{0, 10, 10, 10}, {1.5f, 15, 10, 12.5f}, {2, 20, 20, 20}, {3, 20, 20, 20}};
    for (const Case& c : cases) {
        clip.Sample(c.time);
        EXPECT_FLOAT_EQ(linear, c.linear) << c.time;
        EXPECT_FLOAT_EQ(stepped, c.stepped) << c.time;
        EXPECT_FLOAT_EQ(eased, c.eased) << c.time;
    }
    // A track over a destroyed object does nothing.
    auto* go = GameObject::Create("Gone");
    auto* fader = go->AddComponent<Fader>();
    AnimationClip overObject;
    overObject.AddTrack(fader, &Fader::SetAlpha, {{0, 0.5f}});
    overObject.Sample(0);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.5f);
    Object::DestroyImmediate(go);
    // Passing means returning normally; the fader's value cannot be checked, because the pointer
    // is no longer valid.
    overObject.Sample(0);
}

TEST_F(AnimatorTest, APlaySeeksTheTimelineAtOnce) {
    Animator* animator = MakeAnimator();
    auto timeline = std::make_shared<RecordingTimeline>(3.3f);
    animator->AddState("StartupAnimation", timeline);
    // There is no Advance in this test: Play itself must sample the pose, here at 0.8484849 * 3.3
    // s = 2.8 s, so the first picture shown is already the right one.
    animator->Play("StartupAnimation", 0, 0.8484849f);
    // An assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(timeline->samples.empty());
    EXPECT_NEAR(timeline->samples.back(), 2.8f, 1e-4f);
}

} // namespace
} // namespace Engine
