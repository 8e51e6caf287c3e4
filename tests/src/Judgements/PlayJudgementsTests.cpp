// The judgement engine: windows at their float edges, each note kind's life, the passes' order, policies.
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Judgements;
using GamePlay::HitStatus;
using GamePlay::JudgeLevel;
using PlayTest::BeatmapModel;
using PlayTest::ChartBuilder;
using PlayTest::JudgeBench;

namespace {

constexpr std::int32_t KeyA = 1;
constexpr std::int32_t KeyB = 2;
constexpr std::int32_t KeyC = 3;

// Steps to the next float towards 1 or towards -1. This is the smallest move across a limit, and
// it works for values between -1 and 1. For a negative limit, Below is the step outwards.
float Above(float x) { return std::nextafter(x, 1.0f); }
float Below(float x) { return std::nextafter(x, -1.0f); }

// Records the feedback the engine asks for.
class RecordingFeedback final : public GamePlay::IJudgeFeedback {
public:
    // The object registers itself on construction and withdraws in its destructor, so the engine
    // holds no pointer to it once the test is over.
    RecordingFeedback() { Install(this); }
    ~RecordingFeedback() override { Install(nullptr); }
    void PlayHitSnd(GamePlay::HitType, JudgeLevel level) override {
        // The level stored is the one the engine asked to sound, which for a pending tap can
        // differ from the level it is counted with.
        sounds.push_back({Audio::AudioTimeUpdater::RawTime(), level});
    }
    struct Sound {
        float at;
        JudgeLevel level;
    };
    std::vector<Sound> sounds;
};

} // namespace

TEST(JudgeWindows, LevelsAtTheSinglePrecisionEdges) {
    // The limits 0.035, 0.07, 0.14 and 0.155 belong to the better level on both sides of zero. One
    // float step further out gives the next worse level.
    const std::vector<std::pair<float, JudgeLevel>> cases = {
        {0.0f, JudgeLevel::Exact},          {0.035f, JudgeLevel::Exact},       {Above(0.035f), JudgeLevel::Perfect},
        {-0.035f, JudgeLevel::Exact},       {Below(-0.035f), JudgeLevel::Perfect}, {0.07f, JudgeLevel::Perfect},
        {Above(0.07f), JudgeLevel::Good},   {-0.07f, JudgeLevel::Perfect},     {0.14f, JudgeLevel::Good},
        {Above(0.14f), JudgeLevel::Bad},    {-0.14f, JudgeLevel::Good},        {0.155f, JudgeLevel::Bad},
        {Above(0.155f), JudgeLevel::Miss},  {-0.155f, JudgeLevel::Bad},        {Below(-0.155f), JudgeLevel::Miss},
        {0.1551f, JudgeLevel::Miss},
    };
    for (const auto& [bias, level] : cases) {
        EXPECT_EQ(PlayJudgements::LevelFromBias(bias), level) << bias;
    }
}

TEST(JudgeWindows, AnInputTakesPartUpTo155MillisecondsAndNotBeyond) {
    struct Case {
        float press;
        JudgeLevel level;
        bool judgedByInput;
    };
    // The tap lies at song time 0, so the press time is the bias exactly.
    const std::vector<Case> cases = {
        {-0.155f, JudgeLevel::Bad, true},        {0.155f, JudgeLevel::Bad, true},
        {Below(-0.155f), JudgeLevel::Miss, false}, {Above(0.155f), JudgeLevel::Miss, false},
        {0.1551f, JudgeLevel::Miss, false},      {-0.02f, JudgeLevel::Exact, true},
        {0.05f, JudgeLevel::Perfect, true},      {-0.1f, JudgeLevel::Good, true},
    };
    for (const auto& c : cases) {
        JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
        bench.Press(KeyA, c.press);
        bench.Frame(c.press);
        // Frames go on to 0.4 so that a tap the press did not reach can time out. For a press just
        // before -0.155 this shows that the early key was ignored and did not use up the note.
        bench.Run(c.press + 0.01f, 0.4f);
        const auto& note = bench.Note(0);
        EXPECT_EQ(note.JudgeLevel, c.level) << c.press;
        EXPECT_EQ(note.Status, c.judgedByInput ? HitStatus::Completed : HitStatus::Missed) << c.press;
        if (c.judgedByInput) {
            // Exact equality holds because the note lies at 0, so subtracting its time adds no
            // rounding.
            EXPECT_EQ(note.JudgeBias, c.press);
        }
        // Hit or timed out, the tap counts once, also when the press came too late and the
        // time-out has to judge it.
        EXPECT_EQ(bench.Result().Hit, 1);
    }
}

TEST(JudgeNoteLife, TapMissedByTimeCountsOneMiss) {
    JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
    // 0.15 is still inside the window of 0.155 and 0.16 is the first frame beyond it.
    bench.Frame(0.15f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
    bench.Frame(0.16f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Missed);
    EXPECT_EQ(bench.Result().Statistic.Miss, 1);
    EXPECT_EQ(bench.Result().Combo(), 0);
}

TEST(JudgeNoteLife, HoldReleasesInsideAndOutsideTheForgiveness) {
    // A hold gives two judgements, one for the head and one for the tail, so exact and miss add up
    // to 2 in each case. A leave time of -1 means it is not checked.
    struct Case {
        const char* name;
        float release;            // when the key is let go
        float repress;            // < 0: never again
        HitStatus status;
        std::int32_t exact, miss; // head + tail
        float leaveTime;
    };
    const std::vector<Case> cases = {
        {"held to the end", 2.1f, -1, HitStatus::Completed, 2, 0, -1},
        {"released 0.2 s before the end", 1.8f, -1, HitStatus::Completed, 2, 0, -1},
        {"released early, taken up within 0.05 s", 1.0f, 1.05f, HitStatus::Completed, 2, 0, -1},
        {"released early and left", 1.0f, -1, HitStatus::Missed, 1, 1, 1.02f},
    };
    for (const auto& c : cases) {
        JudgeBench bench(ChartBuilder().Hold(0.0f, 2.0f).Build());
        bench.Press(KeyA, 0.0f);
        bench.Frame(0.0f);
        EXPECT_EQ(bench.Note(0).Status, HitStatus::Wait) << c.name;
        // The release is reported before its frame, and the slot still counts as holding in that
        // frame. The hold is first found without an input in the frame after it.
        bench.Release(KeyA, c.release);
        bench.Frame(c.release);
        if (c.repress > 0) {
            bench.Frame(1.02f);
            // A different key takes the hold up again: it is bound to being held by some input,
            // not to the key that started it.
            bench.Press(KeyB, c.repress);
            bench.Frame(c.repress);
        } else {
            bench.Frame(c.release + 0.02f);
            // At 0.05 s after the release just 0.03 s have passed since the hold was found empty
            // at 1.02, so the miss is left to the frames of the run below.
            bench.Frame(c.release + 0.05f);
        }
        bench.Run(c.release + 0.08f, 2.5f);
        const auto& hold = bench.Hold(0);
        EXPECT_EQ(hold.Status, c.status) << c.name;
        EXPECT_EQ(bench.Result().Statistic.Exact, c.exact) << c.name;
        EXPECT_EQ(bench.Result().Statistic.Miss, c.miss) << c.name;
        EXPECT_EQ(bench.Result().Hit, 2) << c.name;
        if (c.leaveTime >= 0) {
            // The leave time is 1.02, the frame that found no input, and not the release at 1.0.
            EXPECT_FLOAT_EQ(hold.LeaveTime, c.leaveTime) << c.name;
        }
    }
}

TEST(JudgeNoteLife, MissedHoldCountsTwoMisses) {
    JudgeBench bench(ChartBuilder().Hold(0.0f, 1.0f).Build());
    bench.Run(-0.1f, 1.2f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Missed);
    // The head was not taken, so no tail can follow, yet both are counted: a lost hold weighs as
    // much as two lost taps.
    EXPECT_EQ(bench.Result().Statistic.Miss, 2);
    EXPECT_EQ(bench.Result().Hit, 2);
}

TEST(JudgeNoteLife, DragMakesTheInputPendingAndItsTapWaits) {
    RecordingFeedback feedback;
    JudgeBench bench(ChartBuilder().Drag(0.0f).Tap(0.06f).Build());
    bench.Press(KeyA, 0.0f);
    bench.Frame(0.0f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Completed);
    EXPECT_EQ(bench.Note(0).JudgeLevel, JudgeLevel::Exact);
    // The press that caught the drag also reaches the tap 0.06 s early, which would be Perfect.
    // The tap keeps that judgement as pending, since the finger may still be there at a better
    // moment.
    EXPECT_TRUE(bench.Note(1).IsPendingJudge);
    EXPECT_EQ(bench.Note(1).Status, HitStatus::UnHit);
    ASSERT_EQ(feedback.sounds.size(), 1u); // the drag's
    bench.Frame(0.03f);
    EXPECT_EQ(feedback.sounds.size(), 1u);
    bench.Frame(0.06f);
    ASSERT_EQ(feedback.sounds.size(), 2u); // the tap's sound at its own time, at full level
    // The sound is played at Exact before the judgement is settled, although the tap ends up as
    // Perfect below.
    EXPECT_EQ(feedback.sounds[1].level, JudgeLevel::Exact);
    bench.Frame(0.1f);
    EXPECT_TRUE(bench.Note(1).IsPendingJudge);
    // A pending tap waits as long after its time as the press came before it: 0.06 + 0.06 = 0.12.
    // So 0.1 is too early to settle it and 0.13 is not.
    bench.Frame(0.13f);
    EXPECT_FALSE(bench.Note(1).IsPendingJudge);
    EXPECT_EQ(bench.Note(1).Status, HitStatus::Completed);
    EXPECT_EQ(bench.Note(1).JudgeLevel, JudgeLevel::Perfect);
    EXPECT_FLOAT_EQ(bench.Note(1).JudgeBias, -0.06f);
    EXPECT_EQ(bench.Result().Combo(), 2);
}

TEST(JudgeNoteLife, PendingTapWithinExactIsCommittedAtOnce) {
    RecordingFeedback feedback;
    JudgeBench bench(ChartBuilder().Drag(0.0f).Tap(0.02f).Build());
    bench.Press(KeyA, 0.0f);
    bench.Frame(0.0f);
    // The press is 0.02 s early, inside the Exact limit of 0.035. Waiting could not improve the
    // level, so there is no pending phase and both sounds are asked for in this frame.
    EXPECT_EQ(bench.Note(1).Status, HitStatus::Completed);
    EXPECT_EQ(bench.Note(1).JudgeLevel, JudgeLevel::Exact);
    EXPECT_EQ(feedback.sounds.size(), 2u);
    // In one frame the autoplay pass (the caught drag) counts before the pending pass (the tap).
    EXPECT_EQ(bench.Note(0).JudgeSerialStart, 0);
    EXPECT_EQ(bench.Note(1).JudgeSerialStart, 1);
}

TEST(JudgePasses, HoldTakenInAFrameIsKeptInThatFrame) {
    // The valid-input check and the keeping pass follow the inputs: a hold taken this frame with
    // its end already reached completes in the same frame.
    JudgeBench bench(ChartBuilder().Hold(0.0f, 0.01f).Build());
    bench.Press(KeyA, 0.0f);
    bench.Frame(0.02f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Completed);
    // Head and tail are both counted in this one frame, which makes 2 Exact.
    EXPECT_EQ(bench.Result().Statistic.Exact, 2);
}

TEST(JudgeNoteLife, FractureTouchedOrLeftAlone) {
    {
        // Keyboard: never touched; passes 0.032 s after its time, counted Exact without a Hit.
        JudgeBench bench(ChartBuilder().Fracture(0.0f).Build());
        // A key pressed right on the fracture's time does not touch it: with the keyboard a
        // fracture can just pass.
        bench.Press(KeyA, 0.0f);
        bench.Frame(0.0f);
        bench.Frame(0.03f);
        EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
        bench.Frame(0.04f);
        EXPECT_EQ(bench.Note(0).Status, HitStatus::Completed);
        EXPECT_EQ(bench.Result().Statistic.FractureExact, 1);
        EXPECT_EQ(bench.Result().Hit, 0);
    }
    {
        // Touch: a finger on it within 0.032 s misses it and breaks the combo.
        JudgeBench bench(ChartBuilder().Tap(-0.5f).Fracture(0.0f).Build(), JudgePolicy::Default,
                         GamePlay::JudgeInputDeviceType::Touch);
        bench.Inputs().UpdateInput(-0.5f, KeyB, 0, GamePlay::InputStatus::FirstFrame, std::nullopt, true);
        // The touched lines are filled in by hand, after the report has created the slot and
        // before the frame judges it.
        bench.Inputs().MappedInputs()[0].Line.push_back(bench.Field().Lines[0].get());
        bench.Frame(-0.5f);
        EXPECT_EQ(bench.Result().Combo(), 1);
        bench.Inputs().UpdateInput(0.01f, KeyA, 0, GamePlay::InputStatus::FirstFrame, std::nullopt, true);
        // The first finger was not lifted and keeps its slot, so the new touch is found one below
        // the current index.
        auto& slot = bench.Inputs().MappedInputs()[static_cast<std::size_t>(bench.Inputs().CurrentInputIndex - 1)];
        slot.Notes.push_back(&bench.Note(1));
        bench.Frame(0.01f);
        EXPECT_EQ(bench.Note(1).Status, HitStatus::Missed);
        EXPECT_EQ(bench.Note(1).JudgeLevel, JudgeLevel::Miss);
        EXPECT_EQ(bench.Result().Statistic.FractureMiss, 1);
        EXPECT_EQ(bench.Result().BombHP(), 256 - 64);
        EXPECT_EQ(bench.Result().Combo(), 0);
        // The one hit is the tap. The missed fracture breaks the combo and drains the bomb but
        // adds no hit.
        EXPECT_EQ(bench.Result().Hit, 1);
    }
}

TEST(JudgeNoteLife, AlwaysPerfectNotesAreExactUnlessMissed) {
    JudgeBench bench(ChartBuilder().Note(0.0f, 0.0f, 0, 0, false, true).Note(1.0f, 1.0f, 0, 0, false, true).Build());
    // The last flag marks the note as always perfect. A press 0.1 s late would otherwise be Good,
    // but the note records Exact with a bias of 0.
    bench.Press(KeyA, 0.1f);
    bench.Frame(0.1f);
    bench.Run(0.2f, 1.3f);
    EXPECT_EQ(bench.Note(0).JudgeLevel, JudgeLevel::Exact);
    EXPECT_EQ(bench.Note(0).JudgeBias, 0.0f);
    // The key stays down from 0.1 on and still does not hit the second note: a tap needs a new
    // press, and the flag does not save a note that was missed.
    EXPECT_EQ(bench.Note(1).JudgeLevel, JudgeLevel::Miss);
}

TEST(JudgeNoteLife, AutoPlayJudgesEveryKindExactHalfAFrameEarly) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    JudgeBench bench(ChartBuilder().Tap(0.0f).Hold(0.5f, 1.5f).Drag(2.0f).Fracture(2.5f).Tap(3.0f).Build());
    // Half a 60 Hz frame is 0.00833 s. One float step before that lead the tap is marked as taken
    // but not counted, and exactly at the lead it is completed.
    bench.Frame(Below(-0.5f * (1.0f / 60.0f)));
    EXPECT_EQ(bench.Note(0).Status, HitStatus::AutoHit);
    bench.Frame(-0.5f * (1.0f / 60.0f));
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Completed);
    bench.Run(0.0f, 3.5f);
    for (std::size_t i = 0; i < 5; ++i) {
        // The fracture is skipped because it is counted in its own statistic, not among the
        // ordinary Exact judgements.
        if (i == 3) {
            continue;
        }
        EXPECT_EQ(bench.Note(i).JudgeLevel, JudgeLevel::Exact) << i;
        EXPECT_EQ(bench.Note(i).JudgeBias, 0.0f) << i;
        EXPECT_EQ(bench.Note(i).Status, HitStatus::Completed) << i;
    }
    // Tap, hold head, hold tail, drag and tap make 5. The score is that of a full Exact run, so
    // the fracture takes nothing away.
    EXPECT_EQ(bench.Result().Statistic.Exact, 5);
    EXPECT_EQ(bench.Result().Score(), 1'010'000);
}

TEST(JudgePasses, OneFrameCountsInPassOrder) {
    // At the frame of song time 2.0 five notes are counted: a fracture erodes, a tap is hit by a
    // key, a held hold ends, a drag caught earlier completes, a tap times out.
    JudgeBench bench(ChartBuilder()
                         .Hold(1.0f, 1.995f) // 0: held by key B from 1.0
                         .Tap(1.84f)         // 1: never hit
                         .Fracture(1.96f)    // 2
                         .Tap(2.0f)          // 3: hit by key A at 2.0
                         .Drag(2.0f)         // 4: caught by key B while it holds
                         .Build());
    bench.Press(KeyB, 1.0f);
    bench.Frame(1.0f);
    bench.Frame(1.5f);
    // The last frame before all limits: the fracture passes at 1.96 + 0.032 = 1.992, the first tap
    // times out at 1.84 + 0.155 = 1.995 and the hold ends at 1.995. All of them therefore fall due
    // together in the frame at 2.0, and their order there is the pass order.
    bench.Frame(1.99f);
    EXPECT_EQ(bench.Note(4).Status, HitStatus::AutoHit);
    for (const std::size_t i : {1u, 2u, 3u}) {
        EXPECT_EQ(bench.Note(i).Status, HitStatus::UnHit) << i;
    }
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Wait);
    // Serials are compared relative to this value because the head of the hold was counted
    // earlier.
    const std::int32_t before = bench.Result().JudgeSerial();
    bench.Press(KeyA, 2.0f);
    // Key A reaches the tap at 2.0 and not the one at 1.84, which is 0.16 s away and so just
    // outside the window.
    bench.Frame(2.0f);
    const auto serial = [&](std::size_t i) { return bench.Note(i).JudgeSerialStart - before; };
    EXPECT_EQ(serial(2), 0);                             // erosion
    EXPECT_EQ(serial(3), 1);                             // input
    EXPECT_EQ(bench.Hold(0).JudgeSerialEnd - before, 2); // keeping
    EXPECT_EQ(serial(4), 3);                             // autoplay of the caught drag
    EXPECT_EQ(serial(1), 4);                             // time-out, last
    EXPECT_EQ(bench.Note(1).JudgeLevel, JudgeLevel::Miss);
    EXPECT_EQ(bench.Note(3).JudgeLevel, JudgeLevel::Exact);
}

TEST(JudgePasses, InputsOfTheFrameAreJudgedBeforeTheTimeOut) {
    JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
    bench.Press(KeyA, 0.0f); // reported late: the frame is already past the window
    bench.Frame(0.16f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Completed);
    // The bias comes from the press time 0.0, not from the frame at 0.16. If the time-out ran
    // first, this tap would be a Miss.
    EXPECT_EQ(bench.Note(0).JudgeLevel, JudgeLevel::Exact);
    EXPECT_EQ(bench.Result().Statistic.Miss, 0);
}

TEST(JudgePasses, LatePressInsideTheWindowIsHitAtEveryFrameRate) {
    // A tap at 1.0 s pressed late but inside the window, with the first frame after the press
    // already past the window's end: the press is judged at its own instant.
    struct Case {
        float fps;
        double late;
        JudgeLevel level;
    };
    // At 30 fps a frame lasts 33 ms, longer than the 20 ms between a press at +0.135 and the end
    // of the window at +0.155. Judging by frame time could turn such a press into a Miss.
    const std::vector<Case> cases = {
        {30.0f, 0.135, JudgeLevel::Good}, {30.0f, 0.152, JudgeLevel::Bad},
        {60.0f, 0.152, JudgeLevel::Bad},  {60.0f, 0.1, JudgeLevel::Good},
        {144.0f, 0.154, JudgeLevel::Bad}, {144.0f, 0.15, JudgeLevel::Bad},
    };
    for (const auto& c : cases) {
        BeatmapModel chart = ChartBuilder().Tap(1.0f).Build();
        HeadlessPlay play(chart, {c.fps});
        // The key stays down for 0.06 s, longer than a frame at 30 fps, so press and release do
        // not fall into the same frame, which would hit no tap.
        const std::vector<ScriptedKey> keys = {{1.0 + c.late, Engine::KeyCode::Space, true},
                                               {1.0 + c.late + 0.06, Engine::KeyCode::Space, false}};
        play.RunToEnd(keys);
        const auto& note = *play.Field().Notes[0];
        EXPECT_EQ(note.Status, HitStatus::Completed) << c.fps << " fps, +" << c.late;
        EXPECT_EQ(note.JudgeLevel, c.level) << c.fps << " fps, +" << c.late;
        // The press passes through the clock as an event time, so the bias is compared with a
        // tolerance of half a millisecond.
        EXPECT_NEAR(note.JudgeBias, c.late, 0.0005) << c.fps << " fps";
        EXPECT_EQ(play.Result().Statistic.Miss, 0) << c.fps << " fps, +" << c.late;
    }
}

TEST(JudgePasses, PendingTapIsSettledBeforeItTimesOut) {
    // One key catches a drag and, early, the tap after it: the tap waits as pending (bias -0.15,
    // Bad) until 0.15 s after its time. The first frame after that lies past the window's end:
    // the tap is counted at its pending level, and the counters agree with the note's record.
    JudgeBench bench(ChartBuilder().Drag(0.0f).Tap(0.15f).Build());
    bench.Press(KeyA, 0.0f);
    bench.Frame(0.0f);
    ASSERT_TRUE(bench.Note(1).IsPendingJudge);
    // Pending ends at 0.15 + 0.15 = 0.30 and the time-out begins at 0.15 + 0.155 = 0.305. The
    // frame at 0.29 lies before both and the one at 0.31 after both, so the order of the two
    // passes decides the result.
    bench.Frame(0.29f);
    EXPECT_TRUE(bench.Note(1).IsPendingJudge);
    bench.Frame(0.31f);
    const auto& tap = bench.Note(1);
    EXPECT_FALSE(tap.IsPendingJudge);
    EXPECT_EQ(tap.Status, HitStatus::Completed);
    EXPECT_EQ(tap.JudgeLevel, JudgeLevel::Bad);
    EXPECT_FLOAT_EQ(tap.JudgeBias, -0.15f);
    EXPECT_EQ(bench.Result().Statistic.Bad, 1);
    EXPECT_EQ(bench.Result().Statistic.Miss, 0);
    // The drag and the tap count once each. A second count from the time-out pass would make it 3.
    EXPECT_EQ(bench.Result().Hit, 2);
}

TEST(JudgePolicies, TouchGoesToTheNearestLineHeadAmongNotesWithinOneMillisecond) {
    JudgeBench bench(ChartBuilder(2).Tap(1.0f, 1).Tap(1.0005f, 0).Build(), JudgePolicy::Default,
                     GamePlay::JudgeInputDeviceType::Touch);
    bench.Field().Lines[1]->oX = 5.0f;
    bench.Frame(0.5f);
    bench.Inputs().UpdateInput(1.0f, KeyA, 0, GamePlay::InputStatus::FirstFrame, Engine::Vector2{0, 0}, true);
    auto& slot = bench.Inputs().MappedInputs()[0];
    // Both lines are listed as touched, which leaves the distance to the line head to decide
    // between them.
    slot.Line = {bench.Field().Lines[0].get(), bench.Field().Lines[1].get()};
    bench.Frame(1.0f);
    EXPECT_EQ(bench.Note(1).Status, HitStatus::Completed);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
    bench.Run(1.1f, 1.3f);
    // One touch takes one tap. The other is not kept for it and runs out of its window.
    EXPECT_EQ(bench.Note(0).Status, HitStatus::Missed);
}

TEST(JudgePolicies, TouchIgnoresNotesOnLinesItDoesNotTouch) {
    JudgeBench bench(ChartBuilder(2).Tap(1.0f, 1).Build(), JudgePolicy::Default, GamePlay::JudgeInputDeviceType::Touch);
    bench.Inputs().UpdateInput(1.0f, KeyA, 0, GamePlay::InputStatus::FirstFrame, Engine::Vector2{0, 0}, true);
    bench.Inputs().MappedInputs()[0].Line = {bench.Field().Lines[0].get()};
    bench.Frame(1.0f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
}

TEST(JudgePolicies, KeyPressedAndReleasedInOneFrameHitsNoTap) {
    JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
    // Both reports arrive before the frame, so the judgement finds the slot already released and
    // no longer as a new press.
    bench.Press(KeyA, 0.0f);
    bench.Release(KeyA, 0.005f);
    bench.Frame(0.01f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
}

TEST(JudgePolicies, ResultWithAStatusStopsJudgement) {
    JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
    bench.Result().Status = ResultStatus::Clear;
    // The frames run far past the window's end at 0.155. The tap staying unhit shows that the
    // time-out is stopped as well, not just the inputs.
    bench.Run(0.0f, 0.5f);
    EXPECT_EQ(bench.Note(0).Status, HitStatus::UnHit);
    bench.Result().Status = ResultStatus::None;
}

TEST(JudgeModifiers, PerfectionismAsksForSoftRetriesInOrder) {
    struct Case {
        std::vector<Modifiers::Modifier> on;
        float press; // bias of the one tap; > 1: never pressed (Miss)
        int retries;
    };
    // The second modifier asks at Good but not at Perfect, the third already at Perfect, the first
    // not at Good. In the last row the tap is missed and both active modifiers ask, which gives 2.
    const std::vector<Case> cases = {
        {{Modifiers::Modifier::PerfectionismII}, 0.1f, 1},
        {{Modifiers::Modifier::PerfectionismII}, 0.05f, 0},
        {{Modifiers::Modifier::PerfectionismIII}, 0.05f, 1},
        {{Modifiers::Modifier::PerfectionismI}, 0.1f, 0},
        {{Modifiers::Modifier::PerfectionismIII, Modifiers::Modifier::PerfectionismI}, 2.0f, 2},
    };
    for (const auto& c : cases) {
        PlayTest::ModifierScope mods(c.on);
        int retries = 0;
        JudgeBench bench(ChartBuilder().Tap(0.0f).Build());
        // The callback captures the local counter by reference, so it is removed at the end of
        // each round.
        PlayJudgements::SoftRetry = [&] { ++retries; };
        if (c.press < 1) {
            bench.Press(KeyA, c.press);
            bench.Frame(c.press);
        }
        // For the case that is not pressed, these are the first frames, and at 0.2 the window has
        // already closed.
        bench.Run(0.2f, 0.3f);
        PlayJudgements::SoftRetry = nullptr;
        EXPECT_EQ(retries, c.retries) << c.press;
    }
}

TEST(JudgeEarlyLate, OnlyGoodAndPerfectOfOrdinaryNotesCount) {
    JudgeBench bench(ChartBuilder()
                         .Tap(1.0f)                        // Perfect early
                         .Tap(2.0f)                        // Good late
                         .Tap(3.0f)                        // Exact
                         .Tap(4.0f)                        // Bad late
                         .Note(5.0f, 5.0f, 0, 0, false, true) // always perfect
                         .Tap(6.0f)                        // Perfect late
                         .Build());
    // The biases are -0.05, 0.1, 0.01, 0.15, 0.1 and 0.06. The fourth is over 0.14 and so Bad, and
    // the fifth is recorded with a bias of 0, so neither counts as late.
    const std::vector<std::pair<std::int32_t, float>> presses = {
        {KeyA, 0.95f}, {KeyB, 2.1f}, {KeyC, 3.01f}, {KeyA, 4.15f}, {KeyB, 5.1f}, {KeyC, 6.06f}};
    for (const auto& [key, at] : presses) {
        bench.Press(key, at);
        bench.Frame(at);
        // Each key is let go after 0.02 s, so its next use is a new press and not the continuation
        // of an old one.
        bench.Release(key, at + 0.02f);
        bench.Frame(at + 0.02f);
    }
    bench.Run(6.1f, 6.5f);
    // The early and late counts are worked out by this call from the judged notes, so it comes
    // after the last note is settled and before the counts are read.
    bench.Result().CountEarlyLate();
    EXPECT_EQ(bench.Result().Early, 1);
    EXPECT_EQ(bench.Result().Late, 2);
}
