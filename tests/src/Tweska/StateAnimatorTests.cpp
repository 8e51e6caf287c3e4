// State animators and their driver: jumps, transitions, custom curves, state edits, drops and quit.
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/Core/KeyframeCurve.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/Core/VexStateAnimatorManager.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Tweska;
using Core::KeyframeCurve;
using Core::VexState;
using Core::VexStateAnimator;
using Core::VexStateAnimatorManager;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;

enum class Look { Default = 0, Selected = 1, Hover = 2 };

class StateAnimator : public TweskaTest::TweskaFixture {
protected:
    // Default: alpha 0; Selected: alpha 1 over 1 s.
    VexStateAnimator TwoLooks(TestCanvasGroup* target, float duration = 1.0f) {
        // The result is not registered yet, so a test must call SetDefaultState before frames can
        // move it. Default names no ease and gets Quad In, while Selected is linear.
        VexStateAnimator animator;
        animator.AddState(Look::Default, duration, {VexState(target, TestMembers::Alpha, 0.0f)})
            .AddState(Look::Selected, duration,
                      {VexState(target, TestMembers::Alpha, 1.0f, Core::EaseFunction::Linear)});
        return animator;
    }

    TestCanvasGroup* group = Make<TestCanvasGroup>("group");
};

TEST_F(StateAnimator, ASetStateJumpsAndADurationZeroStateIsNeverWorking) {
    VexStateAnimator animator;
    animator.AddState(Look::Default, 0.0f, {VexState(group, TestMembers::Alpha, 0.25f)});
    animator.SetState(Look::Default);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(animator.Time(), 0.0f);
    EXPECT_FALSE(animator.IsWorking());
    EXPECT_EQ(animator.CurrentState(), 0);
}

// The second state 7 is ignored, so alpha becomes 0.25 and not 0.75. A state without parameters is
// allowed and counts as empty, but a null parameter throws.
TEST_F(StateAnimator, TheFirstStateAddedWithAnIdWins) {
    VexStateAnimator animator;
    animator.AddState(7, 0.0f, {VexState(group, TestMembers::Alpha, 0.25f)})
        .AddState(7, 0.0f, {VexState(group, TestMembers::Alpha, 0.75f)})
        .AddState(8, 0.0f, {});
    animator.SetState(7);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_FALSE(animator.IsStateEmpty(7));
    EXPECT_TRUE(animator.IsStateEmpty(8));
    EXPECT_THROW(animator.AddState(9, 0.0f, {nullptr}), std::invalid_argument);
}

TEST_F(StateAnimator, ATransitionEasesFromTheCurrentValueOverTheStatesDuration) {
    VexStateAnimator animator = TwoLooks(group);
    // The group's alpha starts at 1, and this jump takes it to 0. The transition therefore runs
    // from 0: two frames are 0.25 s of 1 s, giving 0.25, and eight frames complete it.
    animator.SetDefaultState(Look::Default);
    animator.Transition(Look::Selected);
    EXPECT_EQ(animator.CurrentState(), 1);
    EXPECT_TRUE(animator.IsWorking());
    Frames(2);
    EXPECT_EQ(group->Alpha(), 0.25f);
    Frames(6);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(animator.IsWorking());
    group->SetAlpha(0.5f);
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.5f); // idle animators write nothing
}

TEST_F(StateAnimator, ATransitionDuringAnotherStartsFromWhereTheMembersStand) {
    VexStateAnimator animator = TwoLooks(group);
    animator.SetDefaultState(Look::Default);
    animator.Transition(Look::Selected);
    Frames(4);
    ASSERT_EQ(group->Alpha(), 0.5f);
    // The new transition starts from 0.5 and gets the full 1 s of Default, so four frames are half
    // of it: 0.5 - 0.5 * 0.5 * 0.5 = 0.375.
    animator.Transition(Look::Default);
    EXPECT_EQ(animator.CurrentState(), 0);
    Frames(4);
    // Quad In from 0.5 towards 0 at progress 0.5.
    EXPECT_EQ(group->Alpha(), 0.375f);
    Frames(4);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

struct CurveCase {
    const char* name;
    KeyframeCurve curve;
    // Alpha after each of four 1/8 s frames of a 0.5 s transition from 0 to 1.
    float alpha[4];
};

class CustomCurveTransition : public StateAnimator, public ::testing::WithParamInterface<CurveCase> {};

// With start 0 and target 1 the alpha equals the curve's value, and each frame advances progress
// by 0.125 / 0.5 = 0.25. EaseInOut at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. For
// Overshoot, the first key's outgoing slope of 3 over a span of 0.5 adds 0.1875 to the midpoint
// 0.75, giving 0.9375.
TEST_P(CustomCurveTransition, ShapesTheLinearProgressInsteadOfTheEase) {
    const CurveCase& c = GetParam();
    VexStateAnimator animator;
    animator.AddState(Look::Default, 0.0f, {VexState(group, TestMembers::Alpha, 0.0f)})
        .AddState(Look::Selected, 0.5f, {VexState(group, TestMembers::Alpha, 1.0f, c.curve)})
        .SetDefaultState(Look::Default);
    animator.Transition(Look::Selected);
    for (float expected : c.alpha) {
        Frames(1);
        EXPECT_NEAR(group->Alpha(), expected, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CustomCurveTransition,
    ::testing::Values(
        CurveCase{"Linear", KeyframeCurve::Linear(0, 0, 1, 1), {0.25f, 0.5f, 0.75f, 1.0f}},
        CurveCase{"EaseInOut", KeyframeCurve::EaseInOut(0, 0, 1, 1), {0.15625f, 0.5f, 0.84375f, 1.0f}},
        // Overshoots to 1.5 half-way and ends at 0.5: the value is the curve's, not the target's.
        CurveCase{"Overshoot",
                  KeyframeCurve({{0, 0, 0, 3}, {0.5f, 1.5f, 0, 0}, {1, 0.5f, 0, 0}}),
                  {0.9375f, 1.5f, 1.0f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateAnimator, TruthValuesSwitchOnTheLastFrameOfATransitionAndAtOnceInAJump) {
    group->interactable = true;
    VexStateAnimator animator;
    animator.AddState(Look::Default, 0.5f, {VexState(group, TestMembers::Interactable, true)})
        .AddState(Look::Selected, 0.5f, {VexState(group, TestMembers::Interactable, false)})
        .SetDefaultState(Look::Default);
    animator.Transition(Look::Selected);
    // A bool has no value in between, so it keeps the old one at progress 0.75 and switches at 1.
    Frames(3);
    EXPECT_TRUE(group->interactable);
    Frames(1);
    EXPECT_FALSE(group->interactable);
    animator.SetState(Look::Default);
    EXPECT_TRUE(group->interactable);
}

TEST_F(StateAnimator, ModifyStateChangesTheNextEntryNotTheRunningTransition) {
    VexStateAnimator animator = TwoLooks(group);
    animator.SetDefaultState(Look::Default);
    animator.Transition(Look::Selected);
    Frames(2);
    // The running transition keeps the target it started with and still ends at 1. The edit is
    // stored in the state and shows when SetState enters it.
    animator.ModifyState(Look::Selected, group, TestMembers::Alpha, 0.5f);
    Frames(6);
    EXPECT_EQ(group->Alpha(), 1.0f);
    animator.SetState(Look::Selected);
    EXPECT_EQ(group->Alpha(), 0.5f);
}

TEST_F(StateAnimator, ModifyStateLeavesUnknownStatesMembersAndTargetsAlone) {
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
    VexStateAnimator animator = TwoLooks(group);
    // Three edits that match nothing: Hover was never added, other is not in Selected, and
    // BlocksRaycasts is not among its members. Each is ignored without an exception.
    animator.ModifyState(Look::Hover, group, TestMembers::Alpha, 0.5f)
        .ModifyState(Look::Selected, other, TestMembers::Alpha, 0.5f)
        .ModifyState(Look::Selected, group, TestMembers::BlocksRaycasts, 0.5f);
    animator.SetState(Look::Selected);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(group->blocksRaycasts, 1.0f);
}

// The object's id and the member's name are the same in both descriptions, so the mismatch of
// RectTransform and Transform ends in std::bad_cast, not in an ignored edit.
TEST_F(StateAnimator, ModifyStateOfAParameterBuiltForAnotherTypeIsACastError) {
    Engine::GameObject* object = Engine::GameObject::CreateUI("panel");
    auto* rect = object->GetRectTransform();
    VexStateAnimator animator;
    animator.AddState(Look::Default, 0.0f,
                      {VexState(rect, Members::RectTransform::LocalScale, Engine::Vector3{1, 1, 1})});
    // The same member of the same object, under the plain transform's description.
    EXPECT_THROW(animator.ModifyState(Look::Default, static_cast<Engine::Transform*>(rect),
                                      Members::Transform::LocalScale, Engine::Vector3{2, 2, 2}),
                 std::bad_cast);
}

TEST_F(StateAnimator, ModifyStateWithParametersReplacesInPlaceAndAppendsNewMembers) {
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
    VexStateAnimator animator = TwoLooks(group);
    animator.ModifyState(Look::Selected, {VexState(other, TestMembers::Alpha, 0.25f),
                                          VexState(group, TestMembers::Alpha, 0.75f)});
    // Index 1 is Selected, the second state added. Although other comes first in the list passed
    // in, group's parameter keeps slot 0 because it was there already, and other's goes to the
    // end.
    const auto& values = animator.StateList()[1]->Values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->MemberHash, std::to_string(group->InstanceId()) + "Alpha");
    EXPECT_EQ(values[1]->MemberHash, std::to_string(other->InstanceId()) + "Alpha");
    animator.SetState(Look::Selected);
    EXPECT_EQ(group->Alpha(), 0.75f);
    EXPECT_EQ(other->Alpha(), 0.25f);
}

// Transition sets IsWorking even without registration, but no time reaches the animator: ten
// frames exceed the 1 s duration and alpha stays at 0.
TEST_F(StateAnimator, AnUnregisteredAnimatorNeverMovesAndAStoppedOneKeepsItsValues) {
    VexStateAnimator unregistered = TwoLooks(group);
    unregistered.SetState(Look::Default);
    unregistered.Transition(Look::Selected);
    Frames(10);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(unregistered.IsWorking());
    unregistered.Stop();

    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
    VexStateAnimator stopped = TwoLooks(other);
    stopped.SetDefaultState(Look::Default);
    stopped.Transition(Look::Selected);
    Frames(4);
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRegistered());
    Frames(4);
    EXPECT_EQ(other->Alpha(), 0.5f);
    // Registering again picks it up.
    stopped.SetDefaultState(Look::Default);
    EXPECT_EQ(VexStateAnimatorManager::Count(), 1u);
}

// Unscaled time is the default source. Each frame lasts 0.125 s but the cap lets through 0.0625 s,
// so two frames give 0.125.
TEST_F(StateAnimator, UnscaledTimeIsCappedAndScaledTimeStopsWithTheTimeScale) {
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
    VexStateAnimator unscaled = TwoLooks(group, 4.0f);
    VexStateAnimator scaled = TwoLooks(other, 4.0f).SetTimeSource(Core::TimeSource::ScaledTime);
    unscaled.SetDefaultState(Look::Default);
    scaled.SetDefaultState(Look::Default);
    unscaled.Transition(Look::Selected);
    scaled.Transition(Look::Selected);
    Engine::Time::SetTimeScale(0);
    Engine::Time::SetMaximumDeltaTime(0.0625f);
    Frames(2);
    EXPECT_EQ(unscaled.Time(), 0.125f);
    EXPECT_EQ(scaled.Time(), 0.0f);
}

TEST_F(StateAnimator, ADeadTargetOrAFailingSetterDoesNotStopTheOtherAnimators) {
    TestCanvasGroup* doomed = Make<TestCanvasGroup>("doomed");
    TestCanvasGroup* survivor = Make<TestCanvasGroup>("survivor");
    struct Throwing : Core::VexStateParameter {
        void Prepare() override {}
        void ApplyState(float) override { throw std::runtime_error("setter failed"); }
    };
    VexStateAnimator failing;
    // Default is empty, so SetDefaultState has nothing to apply and the throwing parameter matters
    // only once the transition starts. This animator is registered first, ahead of the one that
    // must go on.
    failing.AddState(Look::Default, 0.0f, {}).AddState(Look::Selected, 1.0f, {std::make_shared<Throwing>()});
    VexStateAnimator dead = TwoLooks(doomed);
    VexStateAnimator alive = TwoLooks(survivor);
    for (VexStateAnimator* a : {&failing, &dead, &alive}) {
        a->SetDefaultState(Look::Default);
        a->Transition(Look::Selected);
    }
    Engine::Object::DestroyImmediate(doomed->GetGameObject());
    Frames(4);
    EXPECT_EQ(survivor->Alpha(), 0.5f);
    // One error for each of the four frames, from the throwing parameter; the destroyed target
    // adds none.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_NO_THROW(dead.SetState(Look::Default));
}

TEST_F(StateAnimator, TheDriverLivesOnAPersistentObjectAndQuitEmptiesIt) {
    EXPECT_EQ(VexStateAnimatorManager::Instance(), nullptr);
    VexStateAnimator animator = TwoLooks(group);
    animator.SetDefaultState(Look::Default);
    // The first SetDefaultState created the driver; this second call must not register the
    // animator twice.
    animator.SetDefaultState(Look::Selected);
    EXPECT_EQ(VexStateAnimatorManager::Count(), 1u);
    ASSERT_NE(VexStateAnimatorManager::Instance(), nullptr);
    EXPECT_EQ(VexStateAnimatorManager::Instance()->GetGameObject()->Name(), "[VexStateAnimatorManager]");
    // TearDown calls Shutdown again after this, so it has to bear a second call.
    Engine::Application::Shutdown();
    EXPECT_EQ(VexStateAnimatorManager::Count(), 0u);
    EXPECT_EQ(VexStateAnimatorManager::Instance(), nullptr);
    EXPECT_FALSE(animator.IsRegistered());
}

// nullptr gives no type to deduce from, so the template arguments are spelled out, and the extra
// parentheses keep their comma from splitting the macro's arguments.
TEST_F(StateAnimator, AnEmptyTargetOrMemberIsRefused) {
    EXPECT_THROW((VexState<TestCanvasGroup, float>(nullptr, TestMembers::Alpha, 1.0f)),
                 Utils::VexTargetNotFoundException);
    try {
        VexState(group, CodeGen::MemberInfo<TestCanvasGroup, float>{}, 1.0f);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You must pass in a MemberExpression to construct the animator.");
    }
}

struct EvaluateCase {
    float time;
    float value;
};

// The sorted keys have flat tangents, so half-way between values 0 and 2 the curve is at 1. Times
// outside the keys take the nearest end's value: -1 gives 0 and 3 gives 2.
TEST(KeyframeCurve, HoldsItsEndValuesAndInterpolatesBetweenKeys) {
    // Keys given out of order are sorted.
    const KeyframeCurve curve({{1, 2, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}});
    for (const EvaluateCase& c : {EvaluateCase{-1, 0}, EvaluateCase{0, 0}, EvaluateCase{0.5f, 1},
                                  EvaluateCase{1, 2}, EvaluateCase{1.5f, 2}, EvaluateCase{3, 2}})
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;
    EXPECT_EQ(KeyframeCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(KeyframeCurve({{0.5f, 3, 0, 0}}).Evaluate(0.1f), 3.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite outgoing tangent makes a step: the segment holds 0 until the next key, even at
    // 0.9.
    EXPECT_EQ(KeyframeCurve({{0, 0, 0, inf}, {1, 1, 0, 0}}).Evaluate(0.9f), 0.0f);
    KeyframeCurve added = KeyframeCurve::Linear(0, 0, 1, 1);
    // AddKey keeps the keys in time order, so the new one lands at index 1 and not at the end.
    added.AddKey({0.5f, 5, 0, 0});
    EXPECT_EQ(added.Keys()[1].Value, 5.0f);
    EXPECT_EQ(added.Evaluate(0.5f), 5.0f);
}

} // namespace
