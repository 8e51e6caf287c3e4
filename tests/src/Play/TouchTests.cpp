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
    // Outside the script there are no touches: before the frames are filled in, and once the index
    // has run past the last one. The span views the stored vector, so the frames must not be
    // changed while it is in use.
    std::span<const Engine::Touch> Current() {
        return frame < frames.size() ? std::span<const Engine::Touch>(frames[frame]) : std::span<const Engine::Touch>();
    }
};

// The start stamp is when the finger came down, not when this report was made, so it is the same
// in all reports of one finger.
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
    // Shared with the device's callback, so the frames can be filled in after the device has been
    // handed to the play.
    auto script = std::make_shared<TouchScript>();
    auto device = std::make_unique<Judgements::TouchJID>(nullptr, [script] { return script->Current(); });
    // Taken before the move below empties the unique_ptr; the play owns the device from then on.
    auto* touch = device.get();
    touch->SetFingerLimitCount(2);
    Judgements::HeadlessPlay play(chart, {}, std::move(device));
    // Run into the music, then script fingers from frame 0 of the script on.
    play.Run({}, 1.0);
    // The engine clock's instant for song time 1.0, the form in which touches are stamped.
    const std::int64_t down = play.InstantOf(1.0);
    // With a limit of two, fingers 1 and 2 fill it in the first frame and finger 3's Began in the
    // second is dropped. Both lift in the third, where finger 3's move gets through. Of the nine
    // touches scripted, eight are reported: 2, 2, 3 and 1 by frame.
    script->frames = {
        {Finger(1, TouchPhase::Began, 10, down), Finger(2, TouchPhase::Began, 20, down)},
        {Finger(1, TouchPhase::Moved, 11, down), Finger(2, TouchPhase::Stationary, 20, down),
         Finger(3, TouchPhase::Began, 30, down)},
        {Finger(1, TouchPhase::Ended, 12, down), Finger(2, TouchPhase::Canceled, 20, down),
         Finger(3, TouchPhase::Moved, 31, down)},
        {Finger(3, TouchPhase::Ended, 32, down)},
    };
    // Only traces added after this point are compared, whatever the run-up recorded.
    const std::size_t before = play.Inputs().Traces().size();
    // The loop counter is the script's own index, so the device reads exactly the frame being
    // played.
    for (script->frame = 0; script->frame < script->frames.size(); ++script->frame) {
        play.Frame({});
    }
    struct Want {
        std::int32_t signature;
        // Several phases share a status: Moved and Stationary are both Lasting, Ended and Canceled
        // both LastFrame. The raw phase is checked beside it to keep them apart.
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
    // Stops the test on a wrong count, since the loop indexes the traces by the size of the
    // expected list.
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
    // The cancel came in the third scripted frame and one more frame has run since, so the song
    // time has moved on slightly; the tolerance covers that gap.
    EXPECT_NEAR(play.Inputs().CancelTimes[0], play.SongTime(), 0.05f);
    EXPECT_EQ(Judgements::JudgeInputDeviceManager::GetCurrentDeviceType(), GamePlay::JudgeInputDeviceType::Keyboard);
}

// The mouse acting as touch: each frame's button events become touches with the phases a finger
// would show, stamped with the press.
TEST(MouseTouches, ButtonsBecomeFingersThatNeverSkipTheirBegan) {
    using Engine::InputEvent;
    const Engine::Vector2 at{100, 200};
    const Engine::Vector2 moved{140, 200};
    const Engine::Vector2 onControl{10, 10};
    // A touch from the mouse carries the button's key code as its finger id, which keeps the two
    // buttons apart.
    const int left = static_cast<int>(Engine::KeyCode::Mouse0);
    const int right = static_cast<int>(Engine::KeyCode::Mouse1);
    struct Seen {
        int finger;
        TouchPhase phase;
        // The press's stamp, kept to the end: in the first case it stays 10 although the release
        // is stamped 40.
        std::int64_t start;
    };
    struct Case {
        const char* name;
        // The events of each frame, before that frame's Advance.
        std::vector<std::vector<InputEvent>> frames;
        // The touches of each frame.
        std::vector<std::vector<Seen>> want;
    };
    // A finger shows one phase per frame, so events that arrive together are spread out. The click
    // pressed at 10 and released at 12 gives Began in its own frame and Ended in the next, though
    // no event arrives then. With a release at 20 and a press at 25 in one frame, that frame shows
    // Ended with start 10, and the new Began with start 25 waits for the following one. Trailing
    // empty frames show that a finished touch does not linger and that a held one stays
    // Stationary.
    const std::vector<Case> cases = {
        {"press, hold, move, release",
         {{InputEvent::MouseButton(0, true, at, 10)}, {}, {InputEvent::MouseMove(moved, 30)}, {InputEvent::MouseButton(0, false, moved, 40)}, {}},
         {{{left, TouchPhase::Began, 10}}, {{left, TouchPhase::Stationary, 10}}, {{left, TouchPhase::Moved, 10}}, {{left, TouchPhase::Ended, 10}}, {}}},
        {"a click within one frame begins, then ends",
         {{InputEvent::MouseButton(1, true, at, 10), InputEvent::MouseButton(1, false, at, 12)}, {}, {}},
         {{{right, TouchPhase::Began, 10}}, {{right, TouchPhase::Ended, 10}}, {}}},
        {"released and pressed again within one frame: the end first, then the new touch",
         {{InputEvent::MouseButton(0, true, at, 10)}, {InputEvent::MouseButton(0, false, at, 20), InputEvent::MouseButton(0, true, at, 25)}, {}, {}},
         {{{left, TouchPhase::Began, 10}}, {{left, TouchPhase::Ended, 10}}, {{left, TouchPhase::Began, 25}}, {{left, TouchPhase::Stationary, 25}}}},
        {"a press on a control is no touch, nor is its release",
         {{InputEvent::MouseButton(0, true, onControl, 10)}, {InputEvent::MouseButton(0, false, onControl, 20)}, {}},
         {{}, {}, {}}},
        {"two buttons are two fingers",
         {{InputEvent::MouseButton(0, true, at, 10), InputEvent::MouseButton(1, true, at, 11)}, {InputEvent::MouseButton(0, false, at, 20)}, {}},
         {{{left, TouchPhase::Began, 10}, {right, TouchPhase::Began, 11}}, {{left, TouchPhase::Ended, 10}, {right, TouchPhase::Stationary, 11}}, {{right, TouchPhase::Stationary, 11}}}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no held button or waiting event carries over.
        Judgements::MouseTouches mouse;
        // True means the point belongs to a control. The release there must yield nothing either,
        // as no touch was begun for it to end.
        mouse.Filter = [onControl](Engine::Vector2 p) { return p == onControl; };
        ASSERT_EQ(c.frames.size(), c.want.size()) << c.name;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const InputEvent& e : c.frames[f]) {
                mouse.OnInputEvent(e);
            }
            // Called once per frame after that frame's events, including frames with none: that is
            // what turns Began into Stationary and brings out a delayed Ended or Began.
            mouse.Advance();
            const auto touches = mouse.Current();
            ASSERT_EQ(touches.size(), c.want[f].size()) << c.name << ", frame " << f;
            // Compared by position, so the order counts as well: the left button, pressed first,
            // stays ahead of the right one even in the frame where it ends.
            for (std::size_t i = 0; i < touches.size(); ++i) {
                EXPECT_EQ(touches[i].FingerId, c.want[f][i].finger) << c.name << ", frame " << f;
                EXPECT_EQ(touches[i].Phase, c.want[f][i].phase) << c.name << ", frame " << f;
                EXPECT_EQ(touches[i].StartTimestamp, c.want[f][i].start) << c.name << ", frame " << f;
            }
        }
    }
}
