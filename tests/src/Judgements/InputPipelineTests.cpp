// The input pipeline: slots and their life cycle, hold due times, the keyboard device, cancelled touches.
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Judgements;
using GamePlay::HitStatus;
using GamePlay::InputStatus;
using PlayTest::ChartBuilder;
using PlayTest::JudgeBench;

TEST(InputPipeline, SlotsLiveFromTheirFirstReportToTheFrameOfTheirLast) {
    JudgeBench bench(ChartBuilder().Tap(5.0f).Build());
    auto& inputs = bench.Inputs();
    // The press alone fills slot 0, before a frame has run. The reference taken next shows the
    // same slot through its whole life.
    bench.Press(7, 1.0f);
    auto& slot = inputs.MappedInputs()[0];
    EXPECT_FALSE(slot.IsRemoved);
    EXPECT_EQ(slot.Signature, 7);
    EXPECT_EQ(slot.ProduceTime, 1.0f);
    bench.Frame(1.0f);
    EXPECT_EQ(slot.Status, InputStatus::Lasting);
    bench.Frame(1.2f);
    EXPECT_EQ(slot.UpdateTime, 1.2f) << "an input not reported this frame takes the song time";
    // The slot survives its release until a frame has judged it, so an input lifted this frame
    // still takes part in that frame.
    bench.Release(7, 1.25f);
    bench.Frame(1.25f);
    EXPECT_TRUE(slot.IsRemoved);
    EXPECT_EQ(inputs.GetFirstRemovedInputIndex(), 0);
    // Removal frees slot 0 for reuse but does not lower this index. It stands one past the filled
    // slot and is not a count of live inputs.
    EXPECT_EQ(inputs.CurrentInputIndex, 1);
}

TEST(InputPipeline, TheFiftyFirstInputIsDroppedWithAnError) {
    JudgeBench bench(ChartBuilder().Tap(5.0f).Build());
    int errors = 0;
    // The handler captures the local counter by reference, so it must be unsubscribed before the
    // test returns.
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, Engine::LogType type) {
            errors += type == Engine::LogType::Error &&
                      message == "Managed input data object is not enough and no candidate to recycle was found.";
        });
    // Fingers 100 to 149 fill slots 0 to 49. Finger 150 finds no removed slot, so it logs the
    // error and leaves slot 49 with signature 149.
    for (int finger = 0; finger < 51; ++finger) {
        bench.Press(100 + finger, 1.0f);
    }
    Engine::Log::MessageReceived().Unsubscribe(id);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bench.Inputs().GetFirstRemovedInputIndex(), -1);
    EXPECT_EQ(bench.Inputs().MappedInputs()[49].Signature, 149);
}

TEST(InputPipeline, ANewHoldExtendsTheDueTimeOfFingersStillHolding) {
    JudgeBench bench(ChartBuilder().Hold(1.0f, 2.0f).Hold(1.5f, 3.0f).Build());
    bench.Press(1, 1.0f);
    bench.Frame(1.0f);
    auto& first = bench.Inputs().MappedInputs()[0];
    // The due time is the end of the hold this finger keeps: 2.0 for the hold from 1.0 to 2.0.
    EXPECT_EQ(first.DueTime, 2.0f);
    bench.Press(2, 1.5f);
    bench.Frame(1.5f);
    EXPECT_EQ(first.DueTime, 3.0f) << "still holding when the new hold starts";
    // Finger 2 took the second hold but lifts after 0.1 s. Without the extended due time of finger
    // 1, nothing would carry that hold to 3.0.
    bench.Release(2, 1.6f);
    bench.Frame(1.6f);
    bench.Run(1.7f, 3.2f);
    EXPECT_EQ(bench.Note(1).Status, HitStatus::Completed) << "kept by the first finger";
}

TEST(InputPipeline, KeyboardReportsEveryKeyButEscapeAtItsOwnInstant) {
    JudgeBench bench(ChartBuilder().Tap(5.0f).Build());
    Judgements::ManualTimeSource time;
    ScriptedSongPlayer player(time, 100);
    // The player is a local handed over as a static pointer, so it is cleared again at the end of
    // the test.
    Audio::AudioTimeUpdater::SetAudio(&player);
    Audio::AudioTimeUpdater clock(time);
    clock.ResetForChart(3.0f);
    // One 60 Hz frame in nanoseconds. The first update puts the clock at the end of frame one, and
    // the key events then fall inside frame two.
    const std::int64_t frame = 16'666'667;
    time.Set(frame);
    clock.LateUpdate(1.0f / 60.0f, false);
    KeyboardJID keyboard(clock);
    keyboard.OnInputEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Escape, frame + 1'000'000));
    keyboard.OnInputEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::A, frame + 4'000'000));
    keyboard.OnInputEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::A, frame + 5'000'000, true)); // repeat
    keyboard.OnInputEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::A, frame + 9'000'000));
    // The clock moves to 33.3 ms before the keyboard hands over its events, yet the traces keep
    // the key instants: 16.667 + 4 = 20.667 ms after the start at -3 s for the press, 25.667 ms
    // for the release.
    time.Set(2 * frame);
    clock.LateUpdate(1.0f / 60.0f, false);
    keyboard.OnUpdate(bench.Inputs());
    const auto& traces = bench.Inputs().Traces();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].VexState, 0);
    EXPECT_EQ(traces[1].VexState, 2);
    EXPECT_NEAR(traces[0].RawTime, -3.0f + 0.0206667f, 2e-6);
    EXPECT_NEAR(traces[1].RawTime, -3.0f + 0.0256667f, 2e-6);
    EXPECT_EQ(traces[0].Signature, static_cast<std::int32_t>(Engine::KeyCode::A));
    Audio::AudioTimeUpdater::SetAudio(nullptr);
}

TEST(InputPipeline, CancelledTouchNearAMissedNoteIsAbnormal) {
    JudgeBench bench(ChartBuilder().Tap(1.0f).Build());
    bench.Run(0.0f, 1.3f);
    ASSERT_EQ(bench.Note(0).Status, HitStatus::Missed);
    // A cancel at 0.2 lies 0.8 s before the tap's time and does not count. The one at 0.7 lies 0.3
    // s before it and does.
    bench.Inputs().CancelTimes.push_back(0.2f);
    EXPECT_FALSE(bench.Inputs().IsSystemTouchAbnormal());
    bench.Inputs().CancelTimes.push_back(0.7f);
    EXPECT_TRUE(bench.Inputs().IsSystemTouchAbnormal());
}
