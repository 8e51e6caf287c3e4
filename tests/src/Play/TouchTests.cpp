// The touch device reports scripted touches: statuses by phase, the time a finger came down, the finger limit, cancels.
#include "src/Judgements/TouchJID.h"

#include "PlaySupport.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::TouchPhase;
using GamePlay::InputStatus;

namespace {

// The touches of each frame, by frame number.
struct TouchScript {
    std::vector<std::vector<Engine::Touch>> frames;
    std::size_t frame = 0;
    std::span<const Engine::Touch> Current() {
        return frame < frames.size() ? std::span<const Engine::Touch>(frames[frame]) : std::span<const Engine::Touch>();
    }
};

Engine::Touch Finger(int id, TouchPhase phase, float x, std::int64_t start) {
    Engine::Touch t;
    t.FingerId = id;
    t.Phase = phase;
    t.Position = {x, 100};
    t.StartTimestamp = start;
    return t;
}

} // namespace

TEST(TouchDevice, ReportsFingersByPhaseWithTheTimeTheyCameDown) {
    PlayTest::ModifierScope none({});
    auto chart = PlayTest::ChartBuilder().Tap(10.0f).Build();
    auto script = std::make_shared<TouchScript>();
    auto device = std::make_unique<Judgements::TouchJID>(nullptr, [script] { return script->Current(); });
    auto* touch = device.get();
    touch->SetFingerLimitCount(2);
    Judgements::HeadlessPlay play(chart, {}, std::move(device));
    // Run into the music, then script fingers from frame 0 of the script on.
    play.Run({}, 1.0);
    const std::int64_t down = play.InstantOf(1.0);
    script->frames = {
        {Finger(1, TouchPhase::Began, 10, down), Finger(2, TouchPhase::Began, 20, down)},
        {Finger(1, TouchPhase::Moved, 11, down), Finger(2, TouchPhase::Stationary, 20, down),
         Finger(3, TouchPhase::Began, 30, down)},
        {Finger(1, TouchPhase::Ended, 12, down), Finger(2, TouchPhase::Canceled, 20, down),
         Finger(3, TouchPhase::Moved, 31, down)},
        {Finger(3, TouchPhase::Ended, 32, down)},
    };
    const std::size_t before = play.Inputs().Traces().size();
    for (script->frame = 0; script->frame < script->frames.size(); ++script->frame) {
        play.Frame({});
    }
    struct Want {
        std::int32_t signature;
        InputStatus status;
        TouchPhase raw;
        float x;
    };
    // Finger 3 came down while two fingers were down: its Began is not reported, its move is.
    const std::vector<Want> want = {
        {1, InputStatus::FirstFrame, TouchPhase::Began, 10},  {2, InputStatus::FirstFrame, TouchPhase::Began, 20},
        {1, InputStatus::Lasting, TouchPhase::Moved, 11},     {2, InputStatus::Lasting, TouchPhase::Stationary, 20},
        {1, InputStatus::LastFrame, TouchPhase::Ended, 12},   {2, InputStatus::LastFrame, TouchPhase::Canceled, 20},
        {3, InputStatus::Lasting, TouchPhase::Moved, 31},     {3, InputStatus::LastFrame, TouchPhase::Ended, 32},
    };
    const auto& traces = play.Inputs().Traces();
    ASSERT_EQ(traces.size() - before, want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& t = traces[before + i];
        EXPECT_EQ(t.Signature, want[i].signature) << i;
        EXPECT_EQ(t.VexState, static_cast<std::uint8_t>(want[i].status)) << i;
        EXPECT_EQ(t.State, static_cast<std::uint8_t>(want[i].raw)) << i;
        EXPECT_EQ(t.PositionX, want[i].x) << i;
        // A Began carries the song time the finger came down; later reports its time bounded by
        // the clock to the span since the previous refresh.
        if (want[i].status == InputStatus::FirstFrame) {
            EXPECT_NEAR(t.RawTime, 1.0f, 1e-4f) << i;
        } else {
            EXPECT_GE(t.RawTime, 1.0f) << i;
        }
    }
    // The cancelled finger recorded its song time.
    ASSERT_EQ(play.Inputs().CancelTimes.size(), 1u);
    EXPECT_NEAR(play.Inputs().CancelTimes[0], play.SongTime(), 0.05f);
    EXPECT_EQ(Judgements::JudgeInputDeviceManager::GetCurrentDeviceType(), GamePlay::JudgeInputDeviceType::Keyboard);
}
