// Tween sequences: composition and sharing, operators, reset, play, pause, stop and await.
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/Core/VexInstantAnimatorManager.h"
#include "src/Tweska/Utils/Exceptions.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include "engine/tasks/CancellationToken.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tweska;
using Core::AnimationResetMode;
using Core::VexInstantAnimator;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;

// Shared ground for the sequence tests: two independent targets, so a test can tell which part
// wrote, and a shortcut to a part's timing data. A fresh target has an alpha of 1, which several
// tests below rely on as the value to be restored.
class InstantAnimator : public TweskaTest::TweskaFixture {
protected:
    // Defaults to the first part of the first group. The reference leads to the part's own data,
    // so calling it again after an operator shows the change. A wrong index throws
    // std::out_of_range through at() and fails the test.
    static const Core::AnimationControlInfo& Info(const VexInstantAnimator& animator, std::size_t group = 0,
                                                  std::size_t part = 0) {
        return (*animator.Collection().at(group)).at(part)->ControlInfo;
    }

    TestCanvasGroup* group = Make<TestCanvasGroup>("group");
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
};

// Division sets the duration and addition the start time. Both change x itself and return an
// animator equal to it, which is why the checks read x and not the result.
TEST_F(InstantAnimator, DurationAndDelayOperatorsTakeTheNumberOnTheLeft) {
    const VexInstantAnimator x = DSL::VLinear(group, TestMembers::Alpha, 0.0f, 1.0f);
    const VexInstantAnimator same = 0.2f + (0.5f / x);
    EXPECT_TRUE(same == x);
    EXPECT_EQ(Info(x).Duration, 0.5f);
    EXPECT_EQ(Info(x).StartTime, 0.2f);
    (x - Core::BlendingMode::Additive);
    EXPECT_EQ(Info(x).BlendingMode, Core::BlendingMode::Additive);
}

TEST_F(InstantAnimator, OperatorsActOnTheFirstGroupAndDelaysOnTheLast) {
    // Two groups of one part each, so a change to the wrong group would show: the duration must
    // land in group 0 and the delay in group 1.
    const VexInstantAnimator a = Fade(group, 0, 1, 1).Then(Fade(other, 0, 1, 1));
    (2.0f / a);
    (0.5f + a);
    EXPECT_EQ(Info(a, 0).Duration, 2.0f);
    EXPECT_EQ(Info(a, 1).Duration, 1.0f);
    EXPECT_EQ(Info(a, 0).StartTime, 0.0f);
    EXPECT_EQ(Info(a, 1).StartTime, 0.5f);
}

TEST_F(InstantAnimator, CompositionSharesGroupsAndParts) {
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    const VexInstantAnimator b = Fade(other, 0, 1, 1);
    // Then stores b's group itself, not a copy. The delay given to b afterwards must therefore
    // show up when read through a.
    a.Then(b);
    b.Delayed(1);
    ASSERT_EQ(a.Collection().size(), 2u);
    EXPECT_EQ(a.Collection()[1], b.Collection()[0]);
    EXPECT_EQ(Info(a, 1).StartTime, 1.0f);
    const VexInstantAnimator c = Fade(other, 1, 0, 1);
    // And puts c's part into a's last group, which is the one that b owns too.
    a.And(c);
    EXPECT_EQ(a.Collection()[1]->back(), c.Collection()[0]->front());
    // b shares its group with a, so b sees c's part as well.
    EXPECT_EQ(b.Collection()[0]->size(), 2u);
}

TEST_F(InstantAnimator, BeginAndThenWithSeveralAnimatorsRunTheLaterOnesInParallel) {
    const VexInstantAnimator a = Fade(group, 0, 1, 1), b = Fade(other, 0, 1, 1), c = Fade(other, 1, 0, 1);
    // Begin gathers the parts of all three in a single group. It leaves b's group with its own
    // part, otherwise the count of 2 in the last group of the sequence below would be higher.
    const VexInstantAnimator begun = VexInstantAnimator::Begin(a, b, c);
    ASSERT_EQ(begun.Collection().size(), 1u);
    EXPECT_EQ(begun.Collection()[0]->size(), 3u);
    const VexInstantAnimator sequence = VexInstantAnimator::Empty().Then(a.Then(b), c);
    // Empty group, a's group, b's group holding c's part too.
    ASSERT_EQ(sequence.Collection().size(), 3u);
    EXPECT_EQ(sequence.Collection()[2]->size(), 2u);
    // In contrast to Then with several animators, each argument gets its own group here: 1 + 1 + 1
    // = 3.
    const VexInstantAnimator oneByOne =
        Fade(group, 0, 1, 1).ThenOneByOne(Fade(other, 0, 1, 1), Fade(other, 1, 0, 1));
    EXPECT_EQ(oneByOne.Collection().size(), 3u);
}

TEST_F(InstantAnimator, JoiningAnAnimatorWithItselfAddsEachPartOnce) {
    const VexInstantAnimator a = Fade(group, 0, 1, 1).Then(Fade(other, 0, 1, 1));
    // And takes the parts of both groups of a as they were before the call: the last group goes
    // from 1 to 1 + 2 = 3. Parts added on the way must not be visited again, or the loop would
    // feed itself.
    a.And(a);
    EXPECT_EQ(a.Collection().back()->size(), 3u);
    // The same holds for groups: the two present before the call are appended, giving 2 + 2 = 4.
    a.Then(a);
    EXPECT_EQ(a.Collection().size(), 4u);
}

TEST_F(InstantAnimator, AnAnimatorWithoutGroupsRefusesDelaysAndParts) {
    // A default-constructed animator has no group at all, while Empty() has one group without
    // parts. Delays and added parts need a last group and throw without one. Joining Empty()
    // brings no part to place, and a duration has nothing to act on, so both pass.
    const VexInstantAnimator none;
    EXPECT_THROW(none.Delayed(1), std::out_of_range);
    EXPECT_THROW(1.0f + none, std::out_of_range);
    EXPECT_THROW(none.And(Fade(group, 0, 1, 1)), std::out_of_range);
    EXPECT_NO_THROW(none.And(VexInstantAnimator::Empty()));
    EXPECT_NO_THROW(2.0f / none);
    EXPECT_THROW(none.Then(std::span<const VexInstantAnimator>{}), std::out_of_range);
}

TEST_F(InstantAnimator, ResetRestoresTheValueFoundBeforeTheFirstGroup) {
    group->SetAlpha(0.3f);
    const VexInstantAnimator a = Fade(group, 0, 1, 0.25f).Then(Fade(group, 1, 0.5f, 0.5f));
    a.Play();
    // With frames of 0.125 s the first fade ends in frame 2, and the second stands at 0.25 of 0.5
    // s after frame 3. Alpha is then about 0.75, so a reset to 0.3 cannot be confused with the
    // start value of either group.
    Frames(3);
    ASSERT_EQ(a.PlayIndex(), 1);
    ASSERT_NE(group->Alpha(), 0.3f);
    a.Reset();
    EXPECT_EQ(group->Alpha(), 0.3f);
    EXPECT_EQ(a.PlayIndex(), 0);
    EXPECT_EQ(a.Time(), 0.0f);
}

// One way of stopping a sequence that was never played. alpha and writes are the expected results:
// the final value and the number of setter calls made by Stop.
struct StopCase {
    const char* name;
    AnimationResetMode mode;
    bool toOnlyFirst;
    float alpha;
    int writes;
};

class StopNeverPlayed : public InstantAnimator, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopNeverPlayed, WritesOnlyInitialStartValues) {
    const StopCase& c = GetParam();
    group->SetAlpha(0.7f);
    // Clears the count after the setup write, so that what is counted comes from the animator.
    group->writes = 0;
    // ToThis gives an end value but no start value, so this part has nothing to write as an
    // initial state.
    VexInstantAnimator a = c.toOnlyFirst ? DSL::VLinear(group, TestMembers::Alpha, 1.0f / DSL::ToThis(0.4f))
                                         : Fade(group, 0.0f, 1.0f, 1.0f);
    // A second part on the same member with a start of 0.2. That value must not appear in any
    // case: the first part on a member decides what is restored.
    a.Then(Fade(group, 0.2f, 0.0f, 1.0f));
    a.UsingResetMode(c.mode).Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(group->Alpha(), c.alpha);
    EXPECT_EQ(group->writes, c.writes);
}

INSTANTIATE_TEST_SUITE_P(Modes, StopNeverPlayed,
                         ::testing::Values(StopCase{"OriginalWritesNothing",
                                                    AnimationResetMode::ResetToOriginalState, false, 0.7f, 0},
                                           StopCase{"InitialWritesFirstStart",
                                                    AnimationResetMode::ResetToInitialState, false, 0.0f, 1},
                                           // A to-only part first on the member restores it without writing.
                                           StopCase{"InitialToOnlyFirstBlocks",
                                                    AnimationResetMode::ResetToInitialState, true, 0.7f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstantAnimator, InitialResetModeSetsTheStartValueBeforeTheFirstFrame) {
    group->SetAlpha(0.6f);
    const VexInstantAnimator fade = Fade(group, 0, 1, 1).Then(Fade(group, 1, 0, 1));
    // No frame runs before the check, so the 0 must be written by Play itself.
    fade.UsingResetMode(AnimationResetMode::ResetToInitialState).Play();
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(InstantAnimator, PlayingAQueuedAnimatorRestartsItWithTheNewCallback) {
    std::vector<std::string> calls;
    const VexInstantAnimator a = Fade(group, 0, 1, 0.25f).Then(Fade(group, 1, 0, 0.5f));
    a.Play([&] { calls.push_back("first"); });
    Frames(3);
    ASSERT_EQ(a.PlayIndex(), 1);
    // The first run is abandoned in its second group, so its callback must never be called.
    a.Play([&] { calls.push_back("second"); });
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(a.PlayIndex(), 0);
    EXPECT_EQ(group->Alpha(), 1.0f); // restored to the value before the sequence
    // The restarted sequence ends in frame 5: 0.25 s takes two frames, the second of which already
    // gives 0.125 s to the next group, and three more reach 0.5 s. The sixth frame is spare.
    Frames(6);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(InstantAnimator, PlayAfterPauseResumesOrRestartsByResetMode) {
    const VexInstantAnimator a = Fade(group, 0, 1, 1).Then(Fade(group, 1, 0, 1));
    a.Play();
    // The first group ends in frame 8 and the second has reached 0.375 s by frame 10, so both
    // index and time differ from a fresh start.
    Frames(10);
    a.Pause();
    ASSERT_EQ(a.PlayIndex(), 1);
    const float time = a.Time();
    // Frames that pass during a pause must not move the time.
    Frames(2);
    a.Play();
    EXPECT_EQ(a.PlayIndex(), 1);
    EXPECT_EQ(a.Time(), time);
    a.Pause();
    // With this mode Play after a pause starts over and writes the first start value, instead of
    // resuming.
    a.UsingResetMode(AnimationResetMode::ResetToInitialState).Play();
    EXPECT_EQ(a.PlayIndex(), 0);
    EXPECT_EQ(a.Time(), 0.0f);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(InstantAnimator, PlayImmediatelyAppliesTheFirstGroupAtProgressZero) {
    group->SetAlpha(0.9f);
    const VexInstantAnimator a = Fade(group, 0.25f, 1.0f, 1.0f, 1.0f);
    a.PlayImmediately();
    EXPECT_EQ(group->Alpha(), 0.25f);
    // Already queued: it rewinds (restoring the member) and applies nothing at once.
    group->writes = 0;
    a.PlayImmediately();
    EXPECT_EQ(group->Alpha(), 0.9f);
    EXPECT_EQ(group->writes, 1);
}

TEST_F(InstantAnimator, AKeyEventInTheFirstGroupOfAnImmediatePlayFiresTwice) {
    int fired = 0;
    const VexInstantAnimator a = Core::AsTweskaKeyEvent([&] { ++fired; }, 0.25f).And(Fade(group, 0, 1, 1));
    // The immediate step fires the event although its time of 0.25 s has not come. Frame 1 stands
    // at 0.125 s and adds nothing, frame 2 reaches 0.25 s and fires it again, and the rest of the
    // play leaves it alone.
    a.PlayImmediately();
    EXPECT_EQ(fired, 1);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(1);
    EXPECT_EQ(fired, 2);
    Frames(10);
    EXPECT_EQ(fired, 2);
}

// Turns the outcome of an await into a log entry, so tests can compare the order of events. The
// animator is taken by value and stays with the coroutine, but the log is a reference and must
// outlive the returned task: tests declare it first.
Engine::Task<> AwaitInto(VexInstantAnimator animator, std::vector<std::string>& log) {
    try {
        // A named task: g++ 12 destroys a temporary inside a co_await expression twice.
        const Engine::Task<bool> task = animator.Await();
        const bool finished = co_await task;
        log.push_back(finished ? "finished" : "false");
    } catch (const Utils::VexAwaitAniPausedException& e) {
        log.push_back(std::string("paused: ") + e.what());
    } catch (const Engine::OperationCanceledException&) {
        log.push_back("canceled");
    }
}

TEST_F(InstantAnimator, AwaitCompletesAfterTheCallbackWhenTheLastGroupEnds) {
    std::vector<std::string> log;
    const VexInstantAnimator a = Fade(group, 0, 1, 0.5f);
    auto waiting = AwaitInto(a, log);
    a.Play([&] { log.push_back("callback at " + std::to_string(group->Alpha())); });
    // Three frames reach 0.375 of 0.5 s. The fourth ends the fade, and the callback must already
    // see the final alpha of 1 and be logged before the await resumes.
    Frames(3);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"callback at 1.000000", "finished"}));
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(InstantAnimator, PauseFailsTheAwaitAndALaterAwaitIsPendingAgain) {
    std::vector<std::string> log;
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    a.Play();
    auto waiting = AwaitInto(a, log);
    a.Pause();
    // No frame runs in between: Pause resumes the waiting coroutine with the exception before it
    // returns.
    EXPECT_EQ(log, std::vector<std::string>{"paused: The animation that you are waiting for is paused."});
    // The failed task is not handed out again. The new one stays pending through the pause and
    // completes once the resumed fade has run its full 1 s, 8 frames.
    const Engine::Task<bool> next = a.Await();
    EXPECT_FALSE(next.IsCompleted());
    a.Play();
    Frames(8);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_TRUE(next.GetResult());
}

TEST_F(InstantAnimator, StopCancelsTheAwait) {
    std::vector<std::string> log;
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    a.Play();
    auto waiting = AwaitInto(a, log);
    // Unlike Pause, Stop ends the await as a cancellation, again without waiting for a frame.
    a.Stop();
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(InstantAnimator, AnAwaitTakenBeforePlayCompletesAtTheEndOfThatPlay) {
    const VexInstantAnimator a = Fade(group, 0, 1, 0.25f);
    // Await does not start the animator, so the four frames below pass without effect.
    const Engine::Task<bool> task = a.Await();
    EXPECT_FALSE(a.IsPlaying());
    Frames(4);
    EXPECT_FALSE(task.IsCompleted());
    a.Play();
    Frames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(InstantAnimator, WaitEndsInTheFirstFrameTheAnimatorIsNoLongerPlaying) {
    const VexInstantAnimator a = Fade(group, 0, 1, 0.5f);
    a.Play();
    const Engine::Task<> waiting = a.Wait();
    Frames(3);
    EXPECT_FALSE(waiting.IsCompleted());
    // The fade ends in frame 4. The check comes after frame 5, so it accepts a wait that notices
    // the end in either of them.
    Frames(2);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

} // namespace
