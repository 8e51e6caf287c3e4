// The instant-animator driver: group timing with carry-over, time sources, drops, loops, quit, faults
// and exact per-frame values.
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/Core/VexInstantAnimatorManager.h"
#include "src/Tweska/Utils/HandleFunction.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tweska;
using Core::VexInstantAnimator;
using Core::VexInstantAnimatorManager;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;

// An opacity whose setter runs a hook after each write (generated accessors for Alpha).
class HookedGroup : public Engine::Behaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) {
        alpha_ = alpha;
        if (onWrite)
            onWrite(alpha);
    }
    std::function<void(float)> onWrite;

private:
    float alpha_ = 0;
};

constexpr auto HookedAlpha = TWESKA_PROPERTY(HookedGroup, Alpha);
TWESKA_GENERATE_ACCESSORS(HookedAlpha);

class InstantDriver : public TweskaTest::TweskaFixture {
protected:
    TestCanvasGroup* group = Make<TestCanvasGroup>("group");
    TestCanvasGroup* other = Make<TestCanvasGroup>("other");
};

struct TimingCase {
    const char* name;
    std::vector<float> groups;
    int frames;
    // Where the sequence stands afterwards (PlayIndex == number of groups: finished).
    int playIndex;
    float time;
};

class GroupTiming : public InstantDriver, public ::testing::WithParamInterface<TimingCase> {};

// Frames are 1/8 s. A group that completes hands its left-over time to the
// next one, and the next visit in the same frame adds the frame time again.
TEST_P(GroupTiming, CarriesLeftOverTimeAndAddsTheFrameAgainAtEachBoundary) {
    const TimingCase& c = GetParam();
    VexInstantAnimator sequence;
    for (float duration : c.groups)
        sequence.Then(Fade(group, 0, 1, duration));
    sequence.Play();
    Frames(c.frames);
    EXPECT_EQ(sequence.PlayIndex(), c.playIndex);
    EXPECT_EQ(sequence.Time(), c.time);
    EXPECT_EQ(sequence.IsPlaying(), c.playIndex < static_cast<int>(c.groups.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, GroupTiming,
    ::testing::Values(TimingCase{"InsideTheFirstGroup", {0.5f}, 3, 0, 0.375f},
                      TimingCase{"FinishesWhenTheTimeReachesTheEnd", {0.5f}, 4, 1, 0.0f},
                      // 0.25 completes exactly; the second visit adds 0.125 to the next group.
                      TimingCase{"BoundaryAddsTheFrameAgain", {0.25f, 1.0f}, 2, 1, 0.125f},
                      // 0.375 into a 0.3125 group leaves 0.0625, plus the second visit's 0.125.
                      TimingCase{"LeftOverIsCarried", {0.3125f, 1.0f}, 3, 1, 0.1875f},
                      // Three short groups complete in one frame.
                      TimingCase{"ShortGroupsInOneFrame", {0.0625f, 0.0625f, 0.0625f}, 1, 3, 0.1875f},
                      TimingCase{"EmptyGroupsCostOneVisitEach", {0.0f, 0.0f, 0.5f}, 1, 2, 0.375f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstantDriver, TheFinalFrameAppliesProgressOneThenCallsBackThenCompletes) {
    std::vector<float> seen;
    const VexInstantAnimator a = Fade(group, 0, 1, 0.5f);
    const Engine::Task<bool> task = a.Await();
    a.Play([&] {
        seen.push_back(group->Alpha());
        EXPECT_FALSE(task.IsCompleted());
    });
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        if (seen.empty())
            seen.push_back(-group->Alpha());
    }
    EXPECT_EQ(seen, (std::vector<float>{-0.25f, 1.0f}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(InstantDriver, UnscaledTimeIsCappedAndScaledTimeFollowsTheTimeScale) {
    const VexInstantAnimator unscaled = Fade(group, 0, 1, 10);
    const VexInstantAnimator scaled = Fade(other, 0, 1, 10).SetTimeSource(Core::TimeSource::ScaledTime);
    unscaled.Play();
    scaled.Play();
    Engine::Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(unscaled.Time(), 0.25f);
    EXPECT_EQ(scaled.Time(), 0.0f);
    Engine::Time::SetTimeScale(2);
    Engine::Time::SetMaximumDeltaTime(0.0625f);
    Frames(1);
    EXPECT_EQ(unscaled.Time(), 0.3125f);
    EXPECT_EQ(scaled.Time(), 0.125f);
}

TEST_F(InstantDriver, AKeyEventAloneFiresAndFinishesInTheFirstStep) {
    int fired = 0;
    bool finished = false;
    Core::AsTweskaKeyEvent([&] { ++fired; }).Play([&] { finished = true; });
    Frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(finished);
}

TEST_F(InstantDriver, AHandleFunctionAnimatorReceivesTheEasedProgress) {
    std::vector<float> progress;
    Core::AsTweskaHandleFunction(
        [&](const Core::VexHandleFunctionArgs<Core::NoValue, Core::NoValue>& e) {
            progress.push_back(e.Progress);
        },
        0.5f)
        .Play();
    Frames(5);
    // Quad In, the default ease, at a quarter, half, three quarters and the end.
    EXPECT_EQ(progress, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.0f}));
}

TEST_F(InstantDriver, StoppingAHideRestoresTheActiveFlagThroughItsResetFunction) {
    using Utils::HandleFunction;
    Engine::GameObject* panel = Engine::GameObject::Create("panel");
    const VexInstantAnimator hide = Core::Tweska<Engine::GameObject>(
        panel, &HandleFunction::Hide, HandleFunction::AutoActiveReset(panel), 0.25f);
    hide.Play();
    Frames(3);
    EXPECT_FALSE(panel->ActiveSelf());
    hide.Stop();
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(InstantDriver, AKeyEventRunsOnceAtItsTimeInEachPlay) {
    std::vector<std::int64_t> firedInFrame;
    std::int64_t start = 0;
    const VexInstantAnimator a =
        Core::AsTweskaKeyEvent([&] { firedInFrame.push_back(Engine::Time::FrameCount() - start); }, 0.3f)
            .And(Fade(group, 0, 1, 1));
    for (int play = 0; play < 2; ++play) {
        start = Engine::Time::FrameCount();
        a.Play();
        Frames(10);
    }
    // The third frame is the first whose group time (0.375 s) reaches 0.3 s.
    EXPECT_EQ(firedInFrame, (std::vector<std::int64_t>{3, 3}));
}

TEST_F(InstantDriver, AnAnimatorBoundToADestroyedObjectLeavesSilently) {
    bool called = false;
    Engine::GameObject* owner = Engine::GameObject::Create("owner");
    const VexInstantAnimator a = Fade(group, 0, 1, 1).BindLifeCycle(owner);
    const Engine::Task<bool> task = a.Await();
    a.Play([&] { called = true; });
    Frames(2);
    Engine::Object::Destroy(owner);
    Frames(2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(called);
    EXPECT_FALSE(task.IsCompleted());
    // Bound to nothing: dropped at the first step.
    const VexInstantAnimator unbound = Fade(other, 0, 1, 1).BindLifeCycle(nullptr);
    unbound.Play();
    Frames(1);
    EXPECT_FALSE(unbound.IsPlaying());
    EXPECT_EQ(other->Alpha(), 1.0f);
}

TEST_F(InstantDriver, ABindingMovedWhilePlayingFollowsTheNewObject) {
    Engine::GameObject* first = Engine::GameObject::Create("first");
    Engine::GameObject* second = Engine::GameObject::Create("second");
    const VexInstantAnimator a = Fade(group, 0, 1, 1).BindLifeCycle(first);
    a.Play();
    Frames(2);
    a.BindLifeCycle(second);
    Engine::Object::DestroyImmediate(first);
    Frames(1);
    EXPECT_TRUE(a.IsPlaying());
    // The next frame writes nothing once the object is gone.
    const float beforeSecond = group->Alpha();
    Engine::Object::DestroyImmediate(second);
    Frames(2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(group->Alpha(), beforeSecond);
}

TEST_F(InstantDriver, AnAnimatorWhoseTargetDiedIsDroppedAndTheOthersGoOn) {
    const VexInstantAnimator doomed = Fade(group, 0, 1, 1);
    const VexInstantAnimator survivor = Fade(other, 0, 1, 1);
    doomed.Play();
    survivor.Play();
    Frames(1);
    Engine::Object::Destroy(group->GetGameObject());
    Frames(2);
    EXPECT_FALSE(doomed.IsPlaying());
    EXPECT_TRUE(survivor.IsPlaying());
    EXPECT_EQ(other->Alpha(), 0.375f);
    EXPECT_TRUE(errors.empty());
}

// An object owned through std::shared_ptr rather than by the engine, like an audio player.
struct Player {
    float Volume() const { return volume; }
    void SetVolume(float v) { volume = v; }
    float volume = 1;
};

TEST_F(InstantDriver, AnObjectOwnedElsewhereIsHeldWeaklyAndDroppedWhenReleased) {
    auto player = std::make_shared<Player>();
    constexpr auto volume = TWESKA_PROPERTY(Player, Volume);
    const VexInstantAnimator fade = 1.0f / DSL::VLinear(player, volume, 1.0f, 0.0f);
    fade.Play();
    Frames(2);
    EXPECT_EQ(player->Volume(), 0.75f);
    EXPECT_EQ(player.use_count(), 1);
    player.reset();
    Frames(1);
    EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(InstantDriver, AFailingAnimatorIsDroppedWithItsErrorAndTheOthersGoOn) {
    const VexInstantAnimator failing =
        Core::AsTweskaKeyEvent([] { throw std::runtime_error("broken callback"); });
    const VexInstantAnimator before = Fade(group, 0, 1, 1);
    const VexInstantAnimator after = Fade(other, 0, 1, 1);
    const Engine::Task<bool> task = failing.Await();
    before.Play();
    failing.Play();
    after.Play();
    Frames(2);
    EXPECT_FALSE(failing.IsPlaying());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), std::runtime_error);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(other->Alpha(), 0.25f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken callback"), std::string::npos);
}

TEST_F(InstantDriver, AnimatorsRemovedDuringTheStepAreNeitherSkippedNorMistaken) {
    TestCanvasGroup* third = Make<TestCanvasGroup>("third");
    TestCanvasGroup* fourth = Make<TestCanvasGroup>("fourth");
    const VexInstantAnimator first = Fade(group, 0, 1, 1);
    const VexInstantAnimator stopper = Core::AsTweskaKeyEvent([] {}).And(Fade(other, 0, 1, 1));
    const VexInstantAnimator later = Fade(third, 0, 1, 1);
    const VexInstantAnimator last = Fade(fourth, 0, 1, 1);
    // In its first frame the stopper pauses the animator before it and the one after it.
    stopper.Collection()[0]->front() = Core::AsTweskaKeyEvent([&] {
                                           first.Pause();
                                           later.Pause();
                                       })
                                           .Collection()[0]
                                           ->front();
    first.Play();
    stopper.Play();
    later.Play();
    last.Play();
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.125f); // advanced before it was paused
    EXPECT_EQ(other->Alpha(), 0.125f);
    EXPECT_EQ(third->Alpha(), 1.0f); // never advanced
    EXPECT_EQ(fourth->Alpha(), 0.125f);
    EXPECT_EQ(VexInstantAnimatorManager::PlayingCount(), 2u);
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.125f);
    EXPECT_EQ(fourth->Alpha(), 0.25f);
}

TEST_F(InstantDriver, AnAnimatorPlayedFromACallbackStartsInTheNextFrame) {
    const VexInstantAnimator second = Fade(other, 0, 1, 1);
    const VexInstantAnimator first = Core::AsTweskaKeyEvent([&] { second.Play(); });
    first.Play();
    Frames(1);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(second.Time(), 0.0f);
    Frames(1);
    EXPECT_EQ(second.Time(), 0.125f);
}

TEST_F(InstantDriver, ACallbackThatReplaysItsOwnAnimatorRewindsItButItLeaves) {
    int calls = 0;
    VexInstantAnimator a = Fade(group, 0, 1, 0.25f);
    a.Play([&] {
        ++calls;
        a.Play([&] { calls += 100; });
    });
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.PlayIndex(), 0);
    // With Loop the replay uses the new callback.
    a.EnableLooping().Play([&] {
        ++calls;
        a.Play([&] { calls += 100; });
    });
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(a.IsPlaying());
    Frames(2);
    EXPECT_EQ(calls, 102);
}

TEST_F(InstantDriver, EachLoopCycleCompletesTheTaskTakenBeforeIt) {
    const VexInstantAnimator a = Fade(group, 0, 1, 0.25f).EnableLooping();
    const Engine::Task<bool> first = a.Await();
    a.Play();
    Frames(2);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(a.IsPlaying());
    Frames(1);
    const Engine::Task<bool> second = a.Await();
    EXPECT_FALSE(second == first);
    EXPECT_FALSE(second.IsCompleted());
    Frames(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(InstantDriver, LivesOnAPersistentObjectUntilQuit) {
    EXPECT_EQ(VexInstantAnimatorManager::Instance(), nullptr);
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    a.Play();
    VexInstantAnimatorManager* driver = VexInstantAnimatorManager::Instance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetGameObject()->Name(), "[VexInstantAnimatorManager]");
    EXPECT_TRUE(driver->GetGameObject()->GetScene() == Engine::SceneManager::DontDestroyOnLoadScene());
    Engine::Application::Shutdown();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(VexInstantAnimatorManager::PlayingCount(), 0u);
    EXPECT_EQ(VexInstantAnimatorManager::Instance(), nullptr);
}

// The driver keeps the part of a one-part group at hand between frames: a
// change to the group, to the settings or a destroyed target must still show.
TEST_F(InstantDriver, ChangesToAPlayingAnimatorShowFromTheNextFrame) {
    TestCanvasGroup* fresh = Make<TestCanvasGroup>("fresh");
    TestCanvasGroup* third = Make<TestCanvasGroup>("third");
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    a.Play();
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.125f);
    // The only part replaced through the sequence.
    a.Collection()[0]->front() = Fade(other, 0, 1, 1).Collection()[0]->front();
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.125f);
    EXPECT_EQ(other->Alpha(), 0.25f);
    // The whole group replaced.
    *a.Collection()[0] = *Fade(fresh, 0, 1, 1).Collection()[0];
    Frames(1);
    EXPECT_EQ(other->Alpha(), 0.25f);
    EXPECT_EQ(fresh->Alpha(), 0.375f);
    // A second part joins the group.
    a.And(Fade(third, 0, 1, 1));
    Frames(1);
    EXPECT_EQ(fresh->Alpha(), 0.5f);
    EXPECT_EQ(third->Alpha(), 0.5f);
    // A new time source applies to the queued animator.
    Engine::Time::SetTimeScale(0);
    a.SetTimeSource(Core::TimeSource::ScaledTime);
    Frames(1);
    EXPECT_EQ(a.Time(), 0.5f);
}

TEST_F(InstantDriver, ATargetMayOutliveItsPartsOrDieBeforeThem) {
    TestCanvasGroup* kept = Make<TestCanvasGroup>("kept");
    {
        // The parts are released with their animator; the target lives on.
        const VexInstantAnimator gone = Fade(kept, 0, 1, 1).Then(Fade(kept, 1, 0, 1));
        gone.Play();
        Frames(1);
        gone.Stop();
    }
    Frames(1);
    Engine::Object::Destroy(kept->GetGameObject());
    Frames(1);
    // The target dies first, while the part is between frames of a play.
    const VexInstantAnimator a = Fade(group, 0, 1, 1);
    a.Play();
    Frames(1);
    Engine::Object::DestroyImmediate(group->GetGameObject());
    Frames(1);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    Frames(1);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(errors.empty());
}

// A one-part float tween is stepped from the driver's own copy of its part
// from its second frame on: the values, the hand-backs and user code run by
// its setter must show exactly as through the part.

class EveryCurve : public InstantDriver, public ::testing::WithParamInterface<int> {};

// Delayed, so that the first frame waits; start and delta round in single precision.
TEST_P(EveryCurve, WritesTheCurvesValueAtEachFrame) {
    const auto type = static_cast<Core::EaseType>(GetParam() % 3);
    const auto function = static_cast<Core::EaseFunction>(GetParam() / 3);
    const VexInstantAnimator a;
    a.AppendGroup({std::make_shared<Core::RuntimeAnimationPart<TestCanvasGroup, float>>(
        group, a, Core::VexAnimation::SimplePart<float>(0.3f, 1.7f, 1.1f, 0.25f, function, type),
        TestMembers::Alpha)});
    a.Play();
    const float delta = 1.7f - 0.3f;
    // The group ends at 1.35 s, in the eleventh frame.
    for (int frame = 1; frame <= 11; ++frame) {
        Frames(1);
        const float time = static_cast<float>(frame) * Frame;
        if (time < 0.25f) {
            EXPECT_EQ(group->Alpha(), 1.0f) << "frame " << frame;
            continue;
        }
        const float p = std::min((time - 0.25f) / 1.1f, 1.0f);
        const float expected = delta * Utils::EaseUtility::GetEasedProgress(p, type, function) + 0.3f;
        EXPECT_EQ(group->Alpha(), expected) << "frame " << frame;
    }
    EXPECT_FALSE(a.IsPlaying());
}

std::string CurveName(const ::testing::TestParamInfo<int>& info) {
    static constexpr const char* functions[] = {"Linear", "Sine", "Quad", "Cubic",   "Quart",  "Quint",
                                                "Expo",   "Circ", "Back", "Elastic", "Bounce", "Bezier"};
    static constexpr const char* types[] = {"In", "Out", "IO"};
    return std::string(functions[info.param / 3]) + types[info.param % 3];
}

INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve, ::testing::Range(0, Utils::EaseUtility::CurveCount), CurveName);

// A two-component tween of a real rectangle transform, held like a float one:
// both components at each frame, the local position placed from them, a
// delay added while playing (which hands the part back) and the end value.
TEST_F(InstantDriver, AnAnchoredPositionTweenWritesBothComponentsAtEachFrame) {
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("canvas");
    Engine::RectTransform* rect =
        Engine::GameObject::CreateUI("rect", canvas->GetTransform())->GetRectTransform();
    const Engine::Vector2 from{10.3f, -4.1f}, to{30.7f, 12.9f};
    const VexInstantAnimator a =
        0.25f + (1.1f / DSL::VQuadOut(rect, Members::RectTransform::AnchoredPosition, from, to));
    a.Play();
    const Engine::Vector2 delta{to.x - from.x, to.y - from.y};
    auto expected = [&](float time, float start) {
        const float p = std::min((time - start) / 1.1f, 1.0f);
        const float eased = Utils::EaseUtility::QuadOut(p);
        return Engine::Vector2{from.x + delta.x * eased, from.y + delta.y * eased};
    };
    float start = 0.25f;
    for (int frame = 1; frame <= 13; ++frame) {
        if (frame == 6)
            a.Collection()[0]->front()->Delay(0.125f); // from the next frame on, one frame later
        if (frame >= 6)
            start = 0.375f;
        Frames(1);
        const float time = static_cast<float>(frame) * Frame;
        const Engine::Vector2 position = rect->AnchoredPosition();
        const Engine::Vector2 want = time < start ? Engine::Vector2{0, 0} : expected(time, start);
        EXPECT_EQ(position.x, want.x) << "frame " << frame;
        EXPECT_EQ(position.y, want.y) << "frame " << frame;
        EXPECT_EQ(rect->LocalPosition().x, position.x) << "frame " << frame;
        EXPECT_EQ(rect->LocalPosition().y, position.y) << "frame " << frame;
    }
    // The group ends at 1.475 s, in the twelfth frame.
    EXPECT_FALSE(a.IsPlaying());
    // A held tween whose target dies leaves silently.
    Engine::RectTransform* doomed =
        Engine::GameObject::CreateUI("doomed", canvas->GetTransform())->GetRectTransform();
    const VexInstantAnimator b =
        1.0f / DSL::VLinear(doomed, Members::RectTransform::AnchoredPosition, from, to);
    b.Play();
    Frames(2);
    Engine::Object::DestroyImmediate(doomed->GetGameObject());
    Frames(1);
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(errors.empty());
}

// A font size tween of a real label is written through the label's dense state while held: the
// size at each frame, the text measured again and each frame's UI update rebuilding its mesh.
TEST_F(InstantDriver, AFontSizeTweenOfALabelShapesItsTextAtEachFrame) {
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* label =
        Engine::GameObject::CreateUI("label", canvas->GetTransform())->AddComponent<Engine::Label>();
    label->SetText("Tempo");
    const VexInstantAnimator a = 1.0f / DSL::VLinear(label, Members::Label::FontSize, 10.0f, 40.0f);
    a.Play();
    float width = 0;
    std::uint64_t mesh = label->MeshVersion();
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        const float expected = 30.0f * (static_cast<float>(frame) * Frame) + 10.0f;
        EXPECT_EQ(label->FontSize(), expected) << "frame " << frame;
        // Measured again at the new size (as a layout group would ask).
        label->CalculateLayoutInputHorizontal();
        EXPECT_GT(label->PreferredWidth(), width) << "frame " << frame;
        EXPECT_GT(label->MeshVersion(), mesh) << "frame " << frame;
        EXPECT_FALSE(label->IsVerticesDirty()) << "frame " << frame;
        width = label->PreferredWidth();
        mesh = label->MeshVersion();
    }
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(label->FontSize(), 40.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InstantDriver, APartSharedByTwoPlayingAnimatorsAppliesEachOnesProgressInTurn) {
    const VexInstantAnimator first = Fade(group, 0, 1, 1);
    // The very same part.
    const VexInstantAnimator second = VexInstantAnimator::Begin(first);
    first.Play();
    second.Play();
    const int writes = group->writes;
    Frames(3);
    // The second applies the progress the first just applied: nothing to write.
    EXPECT_EQ(group->writes - writes, 3);
    EXPECT_EQ(group->Alpha(), 0.375f);
    second.Stop();
    first.Stop();
    first.Play();
    Frames(1);
    second.Play();
    Frames(2);
    // Each frame the first writes its progress, then the second its own.
    EXPECT_EQ(group->Alpha(), 0.25f);
    second.Pause();
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.5f);
}

TEST_F(InstantDriver, ASettersUserCodeShowsInTheSameFrame) {
    auto* hooked = Make<HookedGroup>("hooked");
    TestCanvasGroup* third = Make<TestCanvasGroup>("third");
    const VexInstantAnimator own = 1.0f / DSL::VLinear(hooked, HookedAlpha, 0.0f, 1.0f);
    const VexInstantAnimator rewound = Fade(group, 0, 1, 1);
    const VexInstantAnimator paused = Fade(other, 0, 1, 1);
    const VexInstantAnimator queued = Fade(third, 0, 1, 1);
    // In the third frame: pause the animator after it, rewind the next one,
    // queue another and stop applying changes to its own group.
    hooked->onWrite = [&](float alpha) {
        if (alpha != 0.375f)
            return;
        paused.Pause();
        rewound.Reset();
        queued.Play();
        own.Collection()[0]->push_back(Fade(group, 0, 1, 1).Collection()[0]->front());
    };
    own.Play();
    rewound.Play();
    paused.Play();
    Frames(3);
    // The part joined the group before the rewound animator's turn, and
    // both parts write the same member.
    EXPECT_EQ(hooked->Alpha(), 0.375f);
    EXPECT_EQ(group->Alpha(), 0.125f);
    EXPECT_EQ(other->Alpha(), 0.25f);
    EXPECT_EQ(third->Alpha(), 1.0f);
    Frames(1);
    EXPECT_EQ(hooked->Alpha(), 0.5f);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(other->Alpha(), 0.25f);
    EXPECT_EQ(third->Alpha(), 0.125f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InstantDriver, ASetterThatThrowsDropsItsAnimatorAlone) {
    auto* hooked = Make<HookedGroup>("hooked");
    hooked->onWrite = [](float alpha) {
        if (alpha > 0.3f)
            throw std::runtime_error("broken setter");
    };
    const VexInstantAnimator failing = 1.0f / DSL::VLinear(hooked, HookedAlpha, 0.0f, 1.0f);
    const VexInstantAnimator after = Fade(group, 0, 1, 1);
    const Engine::Task<bool> task = failing.Await();
    failing.Play();
    after.Play();
    Frames(4);
    EXPECT_FALSE(failing.IsPlaying());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(hooked->Alpha(), 0.375f);
    EXPECT_EQ(group->Alpha(), 0.5f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken setter"), std::string::npos);
}

// Moving a group's parts out is a change to the group like any other.
TEST_F(InstantDriver, AGroupEmptiedByMovingItsPartsOutNoLongerAppliesThem) {
    const VexInstantAnimator a = Fade(group, 0, 1, 1).Then(Fade(other, 0, 1, 1));
    a.Play();
    Frames(2);
    const Core::AnimatorGroup taken = std::move(*a.Collection()[0]);
    Frames(1);
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(group->Alpha(), 0.25f);
    // The empty group completes at once and the next one gets the frame again.
    EXPECT_EQ(a.PlayIndex(), 1);
    EXPECT_EQ(other->Alpha(), 0.5f);
}

} // namespace
