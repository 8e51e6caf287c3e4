// Sequences and state animators in scenes: a headless play over virtual frames, and scene unloads.
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Tweska;
using Core::VexInstantAnimator;
using Engine::GameObject;
using Engine::SceneManager;
using Engine::Vector3;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;

// Plays tweens on objects that a scene created, over frames of the fixture's virtual clock. One
// test steps a three-group sequence frame by frame and compares position, scale, alpha and play
// index with a table. The other replaces the loaded scene and checks which tweens and state
// animators go on. Both rely on SetUp, which loads Menu and looks up the two objects it creates.
class SceneAnimation : public TweskaTest::TweskaFixture {
protected:
    void SetUp() override {
        TweskaFixture::SetUp();
        SceneManager::RegisterScene("Menu", [](Engine::Scene) {
            GameObject::Create("Panel");
            GameObject::Create("Fader")->AddComponent<TestCanvasGroup>();
        });
        SceneManager::RegisterScene("Play", [](Engine::Scene) { GameObject::Create("Field"); });
        // Both scenes are registered before this call, and the load must have run Menu's callback
        // by the time it returns, as the lookups below use the result of Find at once.
        SceneManager::LoadScene("Menu");
        panel = GameObject::Find("Panel")->GetTransform();
        fader = GameObject::Find("Fader")->GetComponent<TestCanvasGroup>();
    }

    Engine::Transform* panel = nullptr;
    TestCanvasGroup* fader = nullptr;
};

struct FrameValues {
    float x;
    float scale;
    float alpha;
    int playIndex;
};

// The animator is taken by value, so the coroutine keeps its own copy, while finishedInFrame is a
// reference and must outlive the coroutine.
Engine::Task<> AwaitThenMark(VexInstantAnimator animator, std::int64_t& finishedInFrame) {
    // A named task: g++ 12 destroys a temporary inside a co_await expression twice.
    const Engine::Task<bool> task = animator.Await();
    const bool finished = co_await task;
    if (finished)
        finishedInFrame = Engine::Time::FrameCount();
}

TEST_F(SceneAnimation, ASequencePlaysOverVirtualFramesAndEndsOnItsExactValues) {
    // Group 0: the panel slides in while the fader fades in; group 1: after a
    // delay the panel grows; group 2: the fader fades out after a delay.
    const VexInstantAnimator sequence =
        (0.5f / DSL::VQuadOut(panel, Members::Transform::LocalPosition, Vector3{0, 0, 0}, Vector3{10, 0, 0}))
            .And(0.25f / DSL::VLinear(fader, TestMembers::Alpha, 0.0f, 1.0f))
            .Then(0.25f + (0.5f / DSL::VLinear(panel, Members::Transform::LocalScale, Vector3{1, 1, 1},
                                               Vector3{2, 2, 2})))
            .Then(Fade(fader, 1, 0, 0.25f).Delayed(0.125f));
    std::int64_t finishedInFrame = 0;
    auto script = AwaitThenMark(sequence, finishedInFrame);
    const std::int64_t start = Engine::Time::FrameCount();
    sequence.Play();
    // Quad Out gives 1 - (1 - p)^2: after one frame p is 0.125 / 0.5 = 0.25, so x is 10 * 0.4375 =
    // 4.375.
    const FrameValues expected[] = {
        {4.375f, 1, 0.5f, 0}, {7.5f, 1, 1, 0},   {9.375f, 1, 1, 0}, // slide (Quad Out) and fade in
        {10, 1, 1, 1},                                              // group 0 ends; 0.125 s into group 1
        {10, 1, 1, 1},        {10, 1.25f, 1, 1}, {10, 1.5f, 1, 1},
        {10, 1.75f, 1, 1},    {10, 2, 1, 2}, // group 1 ends; the fade out starts
        {10, 2, 0.5f, 2},     {10, 2, 0, 3}, // and ends the sequence
    };
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
        Frames(1);
        const FrameValues& e = expected[frame];
        EXPECT_EQ(panel->LocalPosition().x, e.x) << "frame " << frame + 1;
        EXPECT_EQ(panel->LocalScale().x, e.scale) << "frame " << frame + 1;
        EXPECT_EQ(fader->Alpha(), e.alpha) << "frame " << frame + 1;
        EXPECT_EQ(sequence.PlayIndex(), e.playIndex) << "frame " << frame + 1;
    }
    EXPECT_FALSE(sequence.IsPlaying());
    // The groups last 0.5, 0.75 and 0.375 s, which is 4, 6 and 3 frames. The frame that ends a
    // group is also the first of the next, so two frames are shared and 13 become 11. The awaiting
    // coroutine resumes within that last frame.
    EXPECT_EQ(finishedInFrame - start, 11);
    EXPECT_EQ(panel->LocalPosition(), (Vector3{10, 0, 0}));
    EXPECT_EQ(panel->LocalScale(), (Vector3{2, 2, 2}));
}

// Both kept and dropped sit on an object that survives the load, so droppedFade stops because of
// the scene change and not because its target died. The fades last 4 s, so none can end by itself
// in the two frames before the load.
TEST_F(SceneAnimation, UnloadingTheSceneDropsItsAnimatorsUnlessKept) {
    GameObject* persistent = GameObject::Create("Persistent");
    GameObject::DontDestroyOnLoad(persistent);
    auto* kept = persistent->AddComponent<TestCanvasGroup>();
    auto* dropped = persistent->AddComponent<TestCanvasGroup>();
    const VexInstantAnimator menuFade = Fade(fader, 0, 1, 4);
    const VexInstantAnimator keptFade = Fade(kept, 0, 1, 4).DontStopOnLoad();
    const VexInstantAnimator droppedFade = Fade(dropped, 0, 1, 4);
    const Engine::Task<bool> waiting = droppedFade.Await();
    for (const VexInstantAnimator* a : {&menuFade, &keptFade, &droppedFade})
        a->Play();
    EXPECT_EQ(droppedFade.ActiveScene(), "Menu");

    Core::VexStateAnimator keptLook, droppedLook;
    for (auto* look : {&keptLook, &droppedLook}) {
        TestCanvasGroup* target = look == &keptLook ? kept : dropped;
        look->AddState(0, 0.0f, {Core::VexState(target, TestMembers::Alpha, 0.0f)});
    }
    keptLook.DontStopOnLoad().SetDefaultState(0);
    droppedLook.SetDefaultState(0);
    Frames(2);

    SceneManager::LoadScene("Play");
    EXPECT_FALSE(menuFade.IsPlaying());
    EXPECT_TRUE(keptFade.IsPlaying());
    EXPECT_FALSE(droppedFade.IsPlaying());
    // Dropping an animator does not complete the wait on it: the task stays pending, so code after
    // such an await does not go on.
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_TRUE(keptLook.IsRegistered());
    EXPECT_FALSE(droppedLook.IsRegistered());
    // A purged animator keeps its position and can be played again.
    EXPECT_EQ(droppedFade.Time(), 0.25f);
    // Play ties the animator to the scene loaded at the time of the call.
    droppedFade.Play();
    EXPECT_TRUE(droppedFade.IsPlaying());
    EXPECT_EQ(droppedFade.ActiveScene(), "Play");
    Frames(1);
    EXPECT_EQ(droppedFade.Time(), 0.375f);
}

} // namespace
