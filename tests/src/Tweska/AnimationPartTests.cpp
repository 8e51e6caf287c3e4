// Tween parts: preparing, applying, resetting, handle functions, dead targets and the library log.
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "src/Tweska/Utils/HandleFunction.h"
#include "src/Tweska/Utils/LogUtils.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <memory>
#include <stdexcept>

namespace {

using namespace Tweska;
using Core::AnimationResetMode;
using Core::RuntimeAnimationPart;
using Core::VexInstantAnimator;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;
namespace VexAnimation = Core::VexAnimation;

// Each test gets a fresh instance with its own canvas group and animator, and drives parts
// directly through Apply and Reset, with no manager ticking in between. The group is made in a
// member initializer, so it already exists before SetUp runs.
class AnimationPart : public TweskaTest::TweskaFixture {
protected:
    using AlphaPart = RuntimeAnimationPart<TestCanvasGroup, float>;

    // The caller owns the returned part. As a local of the test body it is destroyed before the
    // fixture's own members, so the animator outlives it.
    std::unique_ptr<AlphaPart> Part(const Core::AnimationPart<float>& definition) {
        return std::make_unique<AlphaPart>(group, animator, definition, TestMembers::Alpha);
    }

    TestCanvasGroup* group = Make<TestCanvasGroup>();
    VexInstantAnimator animator;
};

TEST_F(AnimationPart, AnUnchangedProgressWritesNothing) {
    auto part = Part(VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f));
    part->Apply(0.5f);
    // The value alone could not tell a repeated write of 0.5 from no write, so the group's write
    // counter is compared as well.
    const int writes = group->writes;
    part->Apply(0.5f);
    EXPECT_EQ(group->writes, writes);
    EXPECT_EQ(group->Alpha(), 0.5f);
}

TEST_F(AnimationPart, AToOnlyPartStartsFromTheMemberEachTimeItIsPrepared) {
    group->SetAlpha(0.2f);
    auto part = Part(VexAnimation::SimplePartTo<float>(1.0f, 1.0f));
    part->Apply(0.5f);
    // The start is read from the member on the first Apply: 0.2 + (1.0 - 0.2) * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(part->OriginalValue, 0.2f);
    // Resetting drops the prepared state, so the next Apply reads the member again. From 0.0 the
    // halfway value is 0.5; a start kept from the first run would give 0.6.
    part->ResetAnimation();
    EXPECT_FALSE(part->IsPrepared());
    group->SetAlpha(0.0f);
    part->Apply(0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
}

TEST_F(AnimationPart, AdditiveBlendingAddsTheInterpolationToTheMembersValue) {
    group->SetAlpha(5);
    auto part = Part(VexAnimation::SimplePartAdditive<float>(0.0f, 10.0f, 1.0f));
    part->Apply(0.5f);
    EXPECT_EQ(group->Alpha(), 10.0f);
    // The base stays the 5 read at preparation: 5 + 10 * 1 = 15. Adding to the 10 written by the
    // previous Apply would give 20.
    part->Apply(1.0f);
    EXPECT_EQ(group->Alpha(), 15.0f);
    EXPECT_TRUE(part->Reset(AnimationResetMode::ResetToOriginalState, true));
    EXPECT_EQ(group->Alpha(), 5.0f);
}

enum class Kind { FromTo, Additive, ToOnly, HandleFunction };

// One row of the reset table: which part is built, whether it is applied to the end first, how it
// is reset, and what must come out.
struct ResetCase {
    const char* name;
    Kind kind;
    bool applied;
    AnimationResetMode mode;
    bool revertToChanges;
    // The expected return value of Reset. It does not prove a write: the handle function row
    // expects true although the alpha stays at 0.9.
    bool restored;
    // The alpha afterwards; the member held 0.5 before the part, 0.9 after applying it.
    float alpha;
};

class PartReset : public AnimationPart, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(PartReset, RestoresWhatTheModeAndThePartsKindSay) {
    const ResetCase& c = GetParam();
    group->SetAlpha(0.5f);
    // Held through the base class because the handle function part has NoValue as its value type
    // and is therefore a different class from AlphaPart.
    std::unique_ptr<Core::RuntimeAnimationBase> part;
    switch (c.kind) {
    case Kind::FromTo:
        part = Part(VexAnimation::SimplePart<float>(0.1f, 0.9f, 1.0f));
        break;
    case Kind::Additive:
        // Adds 0.4 to the 0.5 already in the member, so this kind also ends on 0.9 and can share
        // the check below with the others.
        part = Part(VexAnimation::SimplePartAdditive<float>(0.0f, 0.4f, 1.0f));
        break;
    case Kind::ToOnly:
        part = Part(VexAnimation::SimplePartTo<float>(0.9f, 1.0f));
        break;
    case Kind::HandleFunction:
        // The function writes the alpha itself, 0.1 + 0.8 * 1 = 0.9 at the end. No reset function
        // is passed along, so Reset has nothing that could put the old alpha back.
        part = std::make_unique<RuntimeAnimationPart<TestCanvasGroup, Core::NoValue>>(
            group, animator, VexAnimation::DurationPart<Core::NoValue>(1.0f),
            [](const Core::VexHandleFunctionArgs<TestCanvasGroup, Core::NoValue>& e) {
                e.Target->SetAlpha(0.1f + 0.8f * e.Progress);
            });
        break;
    }
    if (c.applied) {
        part->Apply(1.0f);
        // A fatal check, because the reset results below mean nothing unless the part really
        // reached 0.9.
        ASSERT_FLOAT_EQ(group->Alpha(), 0.9f);
    }
    EXPECT_EQ(part->Reset(c.mode, c.revertToChanges), c.restored);
    EXPECT_FLOAT_EQ(group->Alpha(), c.alpha);
}

constexpr auto Original = AnimationResetMode::ResetToOriginalState;
constexpr auto Initial = AnimationResetMode::ResetToInitialState;

// The original state is the 0.5 held before the part; the initial state is the part's own start.
// That is 0.1 for FromTo, 0.5 + 0 for Additive and the member's 0.5 for ToOnly. With
// revertToChanges false, a ToOnly part returns false and keeps 0.9. The row names become test name
// suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, PartReset,
    ::testing::Values(ResetCase{"NeverAppliedToOriginal", Kind::FromTo, false, Original, true, false, 0.5f},
                      ResetCase{"NeverAppliedToInitial", Kind::FromTo, false, Initial, true, true, 0.1f},
                      ResetCase{"AppliedToOriginal", Kind::FromTo, true, Original, true, true, 0.5f},
                      ResetCase{"AppliedToInitial", Kind::FromTo, true, Initial, true, true, 0.1f},
                      ResetCase{"AdditiveNeverApplied", Kind::Additive, false, Initial, true, true, 0.5f},
                      ResetCase{"AdditiveAppliedToInitial", Kind::Additive, true, Initial, true, true, 0.5f},
                      ResetCase{"ToOnlyNeverApplied", Kind::ToOnly, false, Initial, true, true, 0.5f},
                      ResetCase{"ToOnlyAppliedToInitial", Kind::ToOnly, true, Initial, true, true, 0.5f},
                      ResetCase{"ToOnlyKeepsChanges", Kind::ToOnly, true, Original, false, false, 0.9f},
                      ResetCase{"ToOnlyKeepsChangesInitial", Kind::ToOnly, true, Initial, false, false, 0.9f},
                      ResetCase{"HandleFunctionWritesNothing", Kind::HandleFunction, true, Original, true,
                                true, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationPart, AResetModeOutsideTheEnumerationIsRefused) {
    auto part = Part(VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f));
    part->Apply(0.5f);
    try {
        // The cast makes a value that no enumerator has. The exception text must contain the
        // parameter name resetMode, so rewording it affects this test.
        part->Reset(static_cast<AnimationResetMode>(7), true);
        FAIL() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("resetMode"), std::string::npos);
    }
}

TEST_F(AnimationPart, AnEmptyTargetIsRefusedAndLogged) {
    EXPECT_THROW(
        AlphaPart(nullptr, animator, VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f), TestMembers::Alpha),
        Utils::VexTargetNotFoundException);
    // Construction both logs and throws. The size check is fatal so that errors[0] is not read
    // from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "TweskaTarget object is null, is it destroyed or you forget to config it in the inspector?");
}

TEST_F(AnimationPart, ADestroyedTargetIsNeitherReadNorWritten) {
    auto part = Part(VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f));
    part->Apply(0.25f);
    // Destroying the game object takes its canvas group with it. From here on the test goes
    // through the part only and leaves the group pointer alone.
    Engine::Object::DestroyImmediate(group->GetGameObject());
    EXPECT_FALSE(part->Apply(0.5f));
    EXPECT_FALSE(part->Reset(Original, true));
}

TEST_F(AnimationPart, HandleFunctionKeysAreSharedByOneFunctionOnOneTarget) {
    using Utils::HandleFunction;
    Engine::GameObject* a = Engine::GameObject::Create("a");
    Engine::GameObject* b = Engine::GameObject::Create("b");
    const auto definition = VexAnimation::DurationPart<Core::NoValue>(1.0f);
    using HidePart = RuntimeAnimationPart<Engine::GameObject, Core::NoValue>;
    HidePart onA(a, animator, definition, &HandleFunction::Hide);
    HidePart againOnA(a, animator, definition, &HandleFunction::Hide);
    HidePart onB(b, animator, definition, &HandleFunction::Hide);
    HidePart lambda(a, animator, definition, [](const HidePart::Args&) {});
    // The key depends on both function and target: the same pair gives equal paths, while another
    // object or another function on the same object gives a different one.
    EXPECT_EQ(onA.MemberPath(), againOnA.MemberPath());
    EXPECT_NE(onA.MemberPath(), onB.MemberPath());
    EXPECT_NE(onA.MemberPath(), lambda.MemberPath());
}

TEST_F(AnimationPart, HideAndShowSwitchTheActiveFlagAtProgressOne) {
    using Utils::HandleFunction;
    Engine::GameObject* object = Engine::GameObject::Create("panel");
    const auto definition = VexAnimation::DurationPart<Core::NoValue>(1.0f);
    using ActivePart = RuntimeAnimationPart<Engine::GameObject, Core::NoValue>;
    // The reset function must be made while the panel is still active, because that is the flag it
    // brings back later.
    ActivePart hide(object, animator, definition, &HandleFunction::Hide,
                    HandleFunction::AutoActiveReset(object));
    hide.Apply(0.999f);
    EXPECT_TRUE(object->ActiveSelf());
    hide.Apply(1.0f);
    EXPECT_FALSE(object->ActiveSelf());
    // The reset function restores the flag the object had when it was made.
    EXPECT_TRUE(hide.Reset(Original, true));
    EXPECT_TRUE(object->ActiveSelf());
    // The object is active again at this point, so the inactive flag seen at 0.5 was written by
    // Show itself and is not a leftover from Hide.
    ActivePart show(object, animator, definition, &HandleFunction::Show);
    show.Apply(0.5f);
    EXPECT_FALSE(object->ActiveSelf());
    show.Apply(1.0f);
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(AnimationPart, AHandleFunctionPartNeedsItsFunction) {
    using EmptyPart = RuntimeAnimationPart<Core::NoValue, Core::NoValue>;
    // An empty function is refused on construction, before any Apply could try to call it.
    EXPECT_THROW(EmptyPart({}, animator, VexAnimation::DurationPart<Core::NoValue>(1.0f),
                           EmptyPart::HandleFunctionType{}),
                 std::invalid_argument);
}

TEST_F(AnimationPart, TheLibraryLogPrefixesErrorsAndDropsTheRest) {
    Utils::LogUtils::Error("x");
    Utils::LogUtils::Warning("w");
    Utils::LogUtils::Info("i");
    EXPECT_THROW(Utils::LogUtils::Throw("broken"), std::runtime_error);
    // Two entries from four calls: Warning and Info leave nothing, while Throw logs its message
    // before throwing. The prefix is joined on without a separator.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Tweskax");
    EXPECT_EQ(errors[1], "Tweskabroken");
    try {
        Utils::LogUtils::Throw("message");
    } catch (const std::runtime_error& e) {
        // The thrown text is the bare message; only the logged copy carries the prefix.
        EXPECT_STREQ(e.what(), "message");
    }
}

} // namespace
