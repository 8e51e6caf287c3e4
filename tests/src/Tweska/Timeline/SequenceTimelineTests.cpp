// A tween sequence played by an animator state: seeks both ways show exactly their moment, events follow the
// state.
#include "engine/animation/Animator.h"
#include "src/Tweska/Core/VexSequenceTimeline.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <string>
#include <vector>

namespace {

using namespace Tweska;
using Core::VexSequenceTimeline;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestMembers;

class SequenceTimeline : public TweskaTest::TweskaFixture {
protected:
    void SetUp() override {
        TweskaFixture::SetUp();
        a = Make<TestCanvasGroup>("a");
        b = Make<TestCanvasGroup>("b");
        a->SetAlpha(0.7f);
        b->SetAlpha(0.9f);
        // Group 1 (2 s): a fades 0 -> 1 over 2 s; b goes 0 -> 0.5 from 1 s to 2 s.
        // Group 2 (1 s): a goes 1 -> 0.25; b goes from wherever it is to 1.
        sequence =
            Fade(a, 0, 1, 2)
                .And(Fade(b, 0, 0.5f, 1, 1))
                .Then(
                    Fade(a, 1, 0.25f, 1).And(1.0f / DSL::VLinear(b, TestMembers::Alpha, DSL::ToThis(1.0f))));
        timeline = VexSequenceTimeline::Of(sequence);
        animator = Engine::GameObject::Create("animated")->AddComponent<Engine::Animator>();
        animator->AddState("Idle", nullptr);
        state = &animator->AddState("Show", timeline);
    }

    TestCanvasGroup* a = nullptr;
    TestCanvasGroup* b = nullptr;
    Core::VexInstantAnimator sequence;
    std::shared_ptr<VexSequenceTimeline> timeline;
    Engine::Animator* animator = nullptr;
    Engine::AnimatorState* state = nullptr;
};

// Seeks in any order show the sequence's values at that moment, as if played from the start; at a
// group boundary the next group's start shows.
TEST_F(SequenceTimeline, SeeksInAnyOrderShowThatMoment) {
    ASSERT_FLOAT_EQ(timeline->Length(), 3.0f);
    ASSERT_FLOAT_EQ(state->Length(), 3.0f);
    struct Case {
        float normalized;
        float a, b;
    };
    const Case cases[] = {
        {0.5f, 0.75f, 0.25f},                 // 1.5 s
        {0.0f, 0.0f, 0.9f},                   // b's part has not begun: its own value
        {1.0f, 0.25f, 1.0f},                  // the end
        {1.0f / 6.0f, 0.25f, 0.9f},           // 0.5 s, backwards from the end
        {2.0f / 3.0f, 1.0f, 0.5f},            // 2 s: group 2 at its start, b from where group 1 left it
        {5.0f / 6.0f, 0.625f, 0.75f},         // 2.5 s
        {0.8484849f, 0.5909089f, 0.7727274f}, // 2.5454547 s
        {0.25f, 0.375f, 0.9f},                // 0.75 s
        {0.8484849f, 0.5909089f, 0.7727274f}, // the same moment again, reached from before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normalised time " << c.normalized);
        animator->Play("Show", 0, c.normalized);
        EXPECT_NEAR(a->Alpha(), c.a, 2e-6f);
        EXPECT_NEAR(b->Alpha(), c.b, 2e-6f);
    }
    // Restoring gives back the values from before the sequence.
    timeline->Restore();
    EXPECT_FLOAT_EQ(a->Alpha(), 0.7f);
    EXPECT_FLOAT_EQ(b->Alpha(), 0.9f);
}

// A state seeked to 0.99 fires only its events after 0.99 as it plays on, and ends at the sequence's end.
TEST_F(SequenceTimeline, ASeekedStateFiresOnlyLaterEventsAndPlaysOn) {
    std::vector<std::string> fired;
    for (const float time : {0.5f, 2.0f, 2.96f, 2.98f, 3.0f})
        state->AddEvent(time, [&fired, time] { fired.push_back(std::to_string(time).substr(0, 4)); });
    animator->Play("Show", 0, 0.99f);
    EXPECT_NEAR(a->Alpha(), 1.0f - 0.75f * 0.97f, 2e-6f);
    for (int i = 0; i < 4; ++i)
        animator->Advance(0.01f);
    EXPECT_EQ(fired, (std::vector<std::string>{"2.98", "3.00"}));
    EXPECT_FLOAT_EQ(a->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(b->Alpha(), 1.0f);

    // Played from the start in frames, it passes through the same values and fires every event once.
    fired.clear();
    animator->Play("Show", 0, 0.0f);
    animator->Advance(1.5f);
    EXPECT_NEAR(a->Alpha(), 0.75f, 2e-6f);
    EXPECT_NEAR(b->Alpha(), 0.25f, 2e-6f);
    animator->Advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"0.50", "2.00", "2.96", "2.98", "3.00"}));
    EXPECT_FLOAT_EQ(a->Alpha(), 0.25f);
}

// A part whose target is destroyed writes nothing; the rest of the sequence still shows.
TEST_F(SequenceTimeline, ADestroyedTargetLeavesTheOtherPartsShowing) {
    animator->Play("Show", 0, 0.5f);
    Engine::Object::DestroyImmediate(a->GetGameObject());
    animator->Play("Show", 0, 5.0f / 6.0f);
    EXPECT_NEAR(b->Alpha(), 0.75f, 2e-6f);
    EXPECT_TRUE(errors.empty());
}

} // namespace
