// The expression helpers, animation expressions and state expressions.
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/TweskaConfiguration.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/Tweska/DSL/VAni.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace Tweska;
using Core::BlendingMode;
using Core::EaseFunction;
using Core::EaseType;
using Core::VexInstantAnimator;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;
namespace VAni = DSL::VAni;

using AlphaPart = Core::RuntimeAnimationPart<TestCanvasGroup, float>;

// Returns a reference into the animator's own collection, so callers keep the animator in a named
// variable while they use the part. The dynamic_cast is itself a check: a part built for another
// target or value type throws std::bad_cast and fails the test.
AlphaPart& OnlyPart(const VexInstantAnimator& animator) {
    EXPECT_EQ(animator.Collection().size(), 1u);
    EXPECT_EQ(animator.Collection()[0]->size(), 1u);
    return dynamic_cast<AlphaPart&>(*animator.Collection()[0]->front());
}

class Dsl : public TweskaTest::TweskaFixture {
protected:
    // Make can be called here because the fixture base is constructed before this member.
    // GoogleTest builds a new fixture object for each test, so an alpha set in one test is not
    // seen in the next.
    TestCanvasGroup* group = Make<TestCanvasGroup>("group");
};

// One helper with the ease it must select. The animator is stored as a function because the cases
// are created before any fixture exists, so the group has to be passed in later.
struct EaseMethodCase {
    const char* name;
    std::function<VexInstantAnimator(TestCanvasGroup*)> make;
    EaseFunction function;
    EaseType type;
};

// Stringizes the helper's name for the test name and wraps the call in a lambda, since a function
// template cannot be stored without fixing its arguments. VSineOut, Sine, Out becomes the name
// "VSineOut", a call of DSL::VSineOut on Alpha from 0 to 1, and the expected pair Sine and Out.
#define TWESKA_EASE_CASE(Method, Function, Type)                                                             \
    EaseMethodCase {                                                                                         \
#Method, [](TestCanvasGroup *                                                                        \
                    g) { return DSL::Method(g, TestMembers::Alpha, 0.0f, 1.0f); }, EaseFunction::Function,   \
                                                                                EaseType::Type               \
    }

// Dsl already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class EaseMethod : public Dsl, public ::testing::WithParamInterface<EaseMethodCase> {};

TEST_P(EaseMethod, BuildsOnePartWithItsEaseAndNoDuration) {
    const EaseMethodCase& c = GetParam();
    const VexInstantAnimator animator = c.make(group);
    const AlphaPart& part = OnlyPart(animator);
    EXPECT_EQ(part.ControlInfo.EaseFunction, c.function);
    EXPECT_EQ(part.ControlInfo.EaseType, c.type);
    // Nothing was divided or added to the animator, so duration and start time must still be zero.
    // A helper with a built-in default duration would fail here.
    EXPECT_EQ(part.ControlInfo.Duration, 0.0f);
    EXPECT_EQ(part.ControlInfo.StartTime, 0.0f);
    EXPECT_EQ(part.StartValue, 0.0f);
    EXPECT_EQ(part.ToValue, 1.0f);
}

// Linear appears once, since its three types share one curve, and the last case expects the plain
// Tweska helper to match VQuad. GoogleTest needs unique names made of letters, digits and
// underscores, which the helper names satisfy.
INSTANTIATE_TEST_SUITE_P(
    AllMethods, EaseMethod,
    ::testing::Values(TWESKA_EASE_CASE(VLinear, Linear, In), TWESKA_EASE_CASE(VSine, Sine, In),
                      TWESKA_EASE_CASE(VSineOut, Sine, Out), TWESKA_EASE_CASE(VSineIO, Sine, IO),
                      TWESKA_EASE_CASE(VQuad, Quad, In), TWESKA_EASE_CASE(VQuadOut, Quad, Out),
                      TWESKA_EASE_CASE(VQuadIO, Quad, IO), TWESKA_EASE_CASE(VCubic, Cubic, In),
                      TWESKA_EASE_CASE(VCubicOut, Cubic, Out), TWESKA_EASE_CASE(VCubicIO, Cubic, IO),
                      TWESKA_EASE_CASE(VQuart, Quart, In), TWESKA_EASE_CASE(VQuartOut, Quart, Out),
                      TWESKA_EASE_CASE(VQuartIO, Quart, IO), TWESKA_EASE_CASE(VQuint, Quint, In),
                      TWESKA_EASE_CASE(VQuintOut, Quint, Out), TWESKA_EASE_CASE(VQuintIO, Quint, IO),
                      TWESKA_EASE_CASE(VExpo, Expo, In), TWESKA_EASE_CASE(VExpoOut, Expo, Out),
                      TWESKA_EASE_CASE(VExpoIO, Expo, IO), TWESKA_EASE_CASE(VCirc, Circ, In),
                      TWESKA_EASE_CASE(VCircOut, Circ, Out), TWESKA_EASE_CASE(VCircIO, Circ, IO),
                      TWESKA_EASE_CASE(VBack, Back, In), TWESKA_EASE_CASE(VBackOut, Back, Out),
                      TWESKA_EASE_CASE(VBackIO, Back, IO), TWESKA_EASE_CASE(VElastic, Elastic, In),
                      TWESKA_EASE_CASE(VElasticOut, Elastic, Out), TWESKA_EASE_CASE(VElasticIO, Elastic, IO),
                      TWESKA_EASE_CASE(VBounce, Bounce, In), TWESKA_EASE_CASE(VBounceOut, Bounce, Out),
                      TWESKA_EASE_CASE(VBounceIO, Bounce, IO), TWESKA_EASE_CASE(VBezier, Bezier, In),
                      TWESKA_EASE_CASE(VBezierOut, Bezier, Out), TWESKA_EASE_CASE(VBezierIO, Bezier, IO),
                      TWESKA_EASE_CASE(Tweska, Quad, In)),
    [](const auto& info) { return std::string(info.param.name); });

#undef TWESKA_EASE_CASE

TEST_F(Dsl, WithoutADurationThePartShowsItsEndAsSoonAsItsGroupStarts) {
    DSL::VQuadOut(group, TestMembers::Alpha, 0.25f, 0.75f).Play();
    // One frame is enough: with zero duration the start value 0.25 must not be left standing, and
    // the end 0.75 is compared exactly.
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.75f);
}

TEST_F(Dsl, TheValueFormEqualsTheExpressionFormOfTo) {
    // Here the operators act on a finished animator, below on the expression before the animator
    // is built. In both, 0.5f / sets the duration and 0.3f + the start time.
    const VexInstantAnimator values = 0.3f + (0.5f / DSL::VCubic(group, TestMembers::Alpha, 0.2f, 0.8f));
    const VexInstantAnimator expression =
        DSL::VCubic(group, TestMembers::Alpha, 0.3f + (0.5f / DSL::To(0.2f, 0.8f)));
    const AlphaPart& byValue = OnlyPart(values);
    const AlphaPart& byExpression = OnlyPart(expression);
    EXPECT_EQ(byValue.ControlInfo.Duration, byExpression.ControlInfo.Duration);
    EXPECT_EQ(byValue.ControlInfo.StartTime, byExpression.ControlInfo.StartTime);
    EXPECT_EQ(byValue.StartValue, byExpression.StartValue);
    EXPECT_EQ(byValue.ToValue, byExpression.ToValue);
    // PendingTo is compared as well, so that neither form turns a part with a given start into one
    // that takes its start from the member.
    EXPECT_EQ(byValue.ControlInfo.PendingTo, byExpression.ControlInfo.PendingTo);
}

TEST_F(Dsl, ToThisStartsFromTheMemberAndAsInstantSetsItAtOnce) {
    group->SetAlpha(0.5f);
    // ToThis gives only the end value; PendingTo marks the part as one whose start comes from the
    // member, here the 0.5 set above.
    const VexInstantAnimator counter = DSL::VLinear(group, TestMembers::Alpha, 1.0f / DSL::ToThis(1.0f));
    EXPECT_TRUE(OnlyPart(counter).ControlInfo.PendingTo);
    counter.Play();
    // Four frames cover half of the one-second duration, so the value is 0.5 + 0.5 * (1.0 - 0.5) =
    // 0.75. Starting from 0 instead of the member would give 0.5.
    Frames(4);
    EXPECT_EQ(group->Alpha(), 0.75f);
    // An instant has equal ends, so whatever the progress is, interpolation gives 0.125.
    const DSL::AniExpression<float> instant = DSL::AsInstant(0.125f);
    EXPECT_EQ(instant->From, 0.125f);
    EXPECT_EQ(instant->To, 0.125f);
}

TEST_F(Dsl, AnAdditiveToOnlyColourPartBlendsByDefaultButTakesTheAdditiveHandleFunction) {
    auto* graphic = Make<TweskaTest::TestGraphic>();
    graphic->SetColor({0.2f, 0.2f, 0.2f, 1});
    // The configuration is shared by the whole process and must be set before the animator is
    // built, because the reset below comes before the part is applied and the part must still work
    // in RGB.
    Core::TweskaConfiguration::Configuration().DefaultColorTransformationType =
        Core::ColorTransformationType::RGB;
    const VexInstantAnimator additive =
        DSL::VLinear(graphic, TweskaTest::TestMembers::Color,
                     1.0f / DSL::ToThis(Engine::Color{0.6f, 0.6f, 0.6f, 1}) - BlendingMode::Additive);
    // Reset before the first assertion, since a failing ASSERT_TRUE returns from the test at once
    // and would leave RGB set for the tests that follow.
    Core::TweskaConfiguration::SetConfiguration({});
    auto& part = dynamic_cast<Core::RuntimeAnimationPart<TweskaTest::TestGraphic, Engine::Color>&>(
        *additive.Collection()[0]->front());
    // The mode asked for was Additive, yet the part reports Default; the additive behaviour must
    // therefore come from the handle function, which the next lines check.
    EXPECT_EQ(part.ControlInfo.BlendingMode, BlendingMode::Default);
    ASSERT_TRUE(part.HandleFunction);
    // Applied directly, without playing or advancing frames. Plain blending from 0.2 to 0.6 would
    // give 0.4 at half progress, so the expected 0.6 shows the additive function at work even
    // though it equals the end value.
    part.Apply(0.5f);
    // Original 0.2 + start 0.2 + half of (0.6 − 0.2).
    EXPECT_NEAR(graphic->Color().r, 0.6f, 1e-6f);
}

TEST_F(Dsl, OnlyColourMembersCarryAHandleFunction) {
    auto* graphic = Make<TweskaTest::TestGraphic>();
    const VexInstantAnimator colour =
        DSL::VLinear(graphic, TweskaTest::TestMembers::Color, Engine::Color::Red(), Engine::Color::Blue());
    // The second pair of parentheses is needed: the preprocessor would otherwise split the macro
    // argument at the comma between the template arguments.
    EXPECT_TRUE((dynamic_cast<Core::RuntimeAnimationPart<TweskaTest::TestGraphic, Engine::Color>&>(
                     *colour.Collection()[0]->front())
                     .HandleFunction));
    const VexInstantAnimator number = DSL::VLinear(group, TestMembers::Alpha, 0.0f, 1.0f);
    EXPECT_FALSE(OnlyPart(number).HandleFunction);
}

TEST_F(Dsl, AnEmptyMemberOrTargetCreatesNothing) {
    // A try block is used in place of EXPECT_THROW because the message is checked too. FAIL()
    // returns from the test when nothing is thrown.
    try {
        DSL::VQuad(group, CodeGen::MemberInfo<TestCanvasGroup, float>{}, 0.0f, 1.0f);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You must pass in a MemberExpression to construct the animator.");
    }
    // The template argument is written out because nullptr gives the compiler no target type to
    // deduce. The member is valid here, so the exception can only concern the target.
    EXPECT_THROW(DSL::VQuad<TestCanvasGroup>(nullptr, TestMembers::Alpha, 0.0f, 1.0f),
                 Utils::VexTargetNotFoundException);
}

// LocalScale is listed under Transform but the target is a RectTransform, so the helper has to
// accept a member of a base type. AnchoredPosition, listed under RectTransform itself, runs beside
// it as a second animator on the same object.
TEST_F(Dsl, AMemberOfABaseTypeIsBoundOnADerivedTarget) {
    Engine::GameObject* object = Engine::GameObject::CreateUI("panel");
    Engine::RectTransform* rect = object->GetRectTransform();
    (1.0f /
     DSL::VLinear(rect, Members::Transform::LocalScale, Engine::Vector3{1, 1, 1}, Engine::Vector3{3, 3, 3}))
        .Play();
    (1.0f / DSL::VLinear(rect, Members::RectTransform::AnchoredPosition, Engine::Vector2{0, 0},
                         Engine::Vector2{8, 4}))
        .Play();
    // Half of the one-second duration has passed: 1 to 3 gives 2 on each axis, and (0, 0) to (8,
    // 4) gives (4, 2).
    Frames(4);
    EXPECT_EQ(rect->LocalScale(), (Engine::Vector3{2, 2, 2}));
    EXPECT_EQ(rect->AnchoredPosition(), (Engine::Vector2{4, 2}));
}

TEST(AniExpression, OperatorsChangeTheSharedExpressionInPlace) {
    // The const applies to the handle and not to the expression it points to, which is why the
    // operators below can still change it.
    const DSL::AniExpression<float> e = DSL::To(0.0f, 1.0f);
    EXPECT_EQ(e->Duration, 0.0f);
    // From the inside out: the duration becomes 1 and is then replaced by 2, while the start times
    // add up, 0.25 and then 0.25 + 0.5 = 0.75. These fractions are exact in binary, so exact
    // comparison works.
    const DSL::AniExpression<float> same = 0.5f + (0.25f + (2.0f / (1.0f / e)));
    EXPECT_TRUE(same == e);
    EXPECT_EQ(e->Duration, 2.0f);
    EXPECT_EQ(e->StartTime, 0.75f);
    (e - BlendingMode::Additive);
    EXPECT_EQ(e->BlendingMode, BlendingMode::Additive);
    // Copying the handle does not copy the expression: adding 0.25 through the copy moves the
    // start time seen through e from 0.75 to 1.0.
    const DSL::AniExpression<float> copy = e;
    (0.25f + copy);
    EXPECT_EQ(e->StartTime, 1.0f);
}

// Adds a second target whose members hold vectors, so one expression can mix targets and value
// types.
class StateExpression : public Dsl {
protected:
    Engine::RectTransform* rect = Engine::GameObject::CreateUI("panel")->GetRectTransform();
};

// The && and == here are overloaded operators that build an expression. An overloaded && evaluates
// both operands, so no comparison is skipped.
TEST_F(StateExpression, JoinedComparisonsBecomeParametersInOrder) {
    const auto parameters =
        VAni::States(VAni::On(group, TestMembers::Alpha) == 1 &&
                     VAni::On(rect, Members::RectTransform::AnchoredPosition) == Engine::Vector2{1, 2});
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(parameters.size(), 2u);
    auto& alpha =
        dynamic_cast<Core::VexStateAnimation::AnimationValue<TestCanvasGroup, float>&>(*parameters[0]);
    auto& position =
        dynamic_cast<Core::VexStateAnimation::AnimationValue<Engine::RectTransform, Engine::Vector2>&>(
            *parameters[1]);
    // The comparison was written with the integer 1, which must be stored as the member's float
    // type.
    EXPECT_EQ(alpha.ToValue, 1.0f);
    EXPECT_EQ(position.ToValue, (Engine::Vector2{1, 2}));
    // Without an ease marker a parameter falls back to Quad In.
    for (const auto& p : parameters) {
        EXPECT_EQ(p->EaseFunction, EaseFunction::Quad);
        EXPECT_EQ(p->EaseType, EaseType::In);
    }
}

// The expression is a function of both targets because they do not exist until the fixture has
// been built.
struct EaseReachCase {
    const char* name;
    std::function<VAni::StateExpression(TestCanvasGroup*, Engine::RectTransform*)> expression;
    // Ease of each parameter in order.
    std::vector<std::pair<EaseFunction, EaseType>> eases;
};

class EaseReach : public StateExpression, public ::testing::WithParamInterface<EaseReachCase> {};

TEST_P(EaseReach, AnEaseReachesOnlyTheComparisonDirectlyOnItsLeft) {
    const auto parameters = VAni::States(GetParam().expression(group, rect));
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(parameters.size(), GetParam().eases.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        EXPECT_EQ(parameters[i]->EaseFunction, GetParam().eases[i].first) << i;
        EXPECT_EQ(parameters[i]->EaseType, GetParam().eases[i].second) << i;
    }
}

using Members::RectTransform;

INSTANTIATE_TEST_SUITE_P(
    Markers, EaseReach,
    ::testing::Values(EaseReachCase{"FunctionAndType",
                                    [](TestCanvasGroup* g, Engine::RectTransform*) {
                                        // C++ precedence does the grouping: == binds tighter than
                                        // ||, so the marker's left operand is the finished
                                        // comparison.
                                        return VAni::On(g, TestMembers::Alpha) == 1 ||
                                               VAni::Ease(EaseFunction::Back, EaseType::Out);
                                    },
                                    {{EaseFunction::Back, EaseType::Out}}},
                      EaseReachCase{"FunctionAlone",
                                    [](TestCanvasGroup* g, Engine::RectTransform*) {
                                        // Without a type the marker leaves In, so Back alone means
                                        // Back In.
                                        return VAni::On(g, TestMembers::Alpha) == 1 ||
                                               VAni::Ease(EaseFunction::Back);
                                    },
                                    {{EaseFunction::Back, EaseType::In}}},
                      EaseReachCase{"AfterAGroupReachesNone",
                                    [](TestCanvasGroup* g, Engine::RectTransform* r) {
                                        // The left operand of || is now a joined group, so the
                                        // marker changes neither comparison and both keep Quad In.
                                        // Dropping the parentheses would not change this, as &&
                                        // binds tighter than ||.
                                        return (VAni::On(g, TestMembers::Alpha) == 1 &&
                                                VAni::On(r, RectTransform::Pivot) == Engine::Vector2{0, 0}) ||
                                               VAni::Ease(EaseFunction::Back);
                                    },
                                    {{EaseFunction::Quad, EaseType::In}, {EaseFunction::Quad, EaseType::In}}},
                      EaseReachCase{"InsideAGroup",
                                    [](TestCanvasGroup* g, Engine::RectTransform* r) {
                                        // These parentheses do matter: without them && would join
                                        // the two comparisons first and the marker would follow a
                                        // group, as in the case above.
                                        return VAni::On(g, TestMembers::Alpha) == 1 &&
                                               (VAni::On(r, RectTransform::Pivot) == Engine::Vector2{0, 0} ||
                                                VAni::Ease(EaseFunction::Sine, EaseType::IO));
                                    },
                                    {{EaseFunction::Quad, EaseType::In}, {EaseFunction::Sine, EaseType::IO}}},
                      EaseReachCase{"TheInnerOfTwoWins",
                                    [](TestCanvasGroup* g, Engine::RectTransform*) {
                                        // The inner marker is applied first and the outer one
                                        // changes nothing, not even the type: the result is Expo
                                        // In and not Expo Out.
                                        return (VAni::On(g, TestMembers::Alpha) == 1 ||
                                                VAni::Ease(EaseFunction::Expo)) ||
                                               VAni::Ease(EaseFunction::Circ, EaseType::Out);
                                    },
                                    {{EaseFunction::Expo, EaseType::In}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateExpression, ValuesAreTakenWhenTheExpressionIsWritten) {
    group->SetAlpha(0.25f);
    // The right side is an ordinary call, so 0.25 is read here and stored. The later change to
    // 0.75 must not reach the parameter.
    const auto parameters = VAni::States(VAni::On(group, TestMembers::Alpha) == group->Alpha());
    group->SetAlpha(0.75f);
    Core::VexStateAnimator animator;
    // The target value is expected straight after SetState, with no frame run in between.
    animator.AddState(0, 0.0f, parameters).SetState(0);
    EXPECT_EQ(group->Alpha(), 0.25f);
}

TEST_F(StateExpression, SetEaseChangesTheParametersTheAnimatorStores) {
    Core::VexStateAnimator animator;
    // SetEase runs on the finished list and replaces the Back that the marker had set, unlike a
    // second marker, which would lose to the first.
    animator.AddState(1, 0.25f,
                      VAni::SetEase(VAni::States(VAni::On(group, TestMembers::Alpha) == 1.0f ||
                                                 VAni::Ease(EaseFunction::Back)),
                                    EaseFunction::Bezier, EaseType::Out));
    // The state was added under id 1 but is found at position 0, so the list follows insertion and
    // not the id.
    const auto& stored = animator.StateList()[0]->Values;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->EaseFunction, EaseFunction::Bezier);
    EXPECT_EQ(stored[0]->EaseType, EaseType::Out);
}

// The first comparison is valid and the second has a null target; the exception leaves no partial
// list behind. Both template arguments are spelled out because nullptr cannot supply the target
// type.
TEST_F(StateExpression, AComparisonOnAnEmptyTargetBuildsNothing) {
    EXPECT_THROW(VAni::States(VAni::On(group, TestMembers::Alpha) == 1.0f &&
                              VAni::On<TestCanvasGroup, float>(nullptr, TestMembers::Alpha) == 0.0f),
                 Utils::VexTargetNotFoundException);
}

TEST_F(StateExpression, MakeStartsSeveralAnimatorsInOneGroup) {
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
    const VexInstantAnimator together = VAni::Make(Fade(group, 0, 1, 1), Fade(other, 0, 1, 1));
    ASSERT_EQ(together.Collection().size(), 1u);
    EXPECT_EQ(together.Collection()[0]->size(), 2u);
    // The second and third animators share a target on purpose: all three parts must be kept, with
    // no merging by target.
    const std::vector<VexInstantAnimator> list{Fade(group, 0, 1, 1), Fade(other, 0, 1, 1),
                                               Fade(other, 1, 0, 1)};
    EXPECT_EQ(VAni::Make(list).Collection()[0]->size(), 3u);
}

} // namespace
