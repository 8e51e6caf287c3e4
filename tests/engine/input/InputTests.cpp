// Per-frame input state from timestamped events: keys, touches, wheel, text, focus and event order.
#include "InputFixture.h"

#include "engine/core/Time.h"
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using InputTest::FrameStep;

namespace {

using InputSystemTest = InputTest::InputFixture;

// Pulls one field out of the events in their order, so that a single comparison checks number and
// sequence at once. KeysOf and StampsOf do the same for other fields.
std::vector<InputEventType> TypesOf(std::span<const InputEvent> events) {
    std::vector<InputEventType> out;
    for (const InputEvent& e : events)
        out.push_back(e.Type);
    return out;
}

std::vector<KeyCode> KeysOf(std::span<const InputEvent> events) {
    std::vector<KeyCode> out;
    for (const InputEvent& e : events)
        out.push_back(e.Key);
    return out;
}

std::vector<std::int64_t> StampsOf(std::span<const InputEvent> events) {
    std::vector<std::int64_t> out;
    for (const InputEvent& e : events)
        out.push_back(e.Timestamp);
    return out;
}

// Key state of one frame.
struct KeyFrame {
    bool down = false, held = false, up = false;
    // A list and not a single stamp, so that a press reported twice in a frame would be noticed.
    std::vector<std::int64_t> downStamps;
};

// Steps the engine and samples the key after each step. Index n holds frame n, with an empty entry
// at 0, so the cases can use frame numbers as they are.
std::vector<KeyFrame> RunKeyFrames(KeyCode key, int frames) {
    std::vector<KeyFrame> out(1); // frame 0: before the first frame
    for (int f = 1; f <= frames; ++f) {
        Application::Step();
        KeyFrame k{Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key), {}};
        for (const InputEvent& e : Input::FrameEvents())
            if (e.Type == InputEventType::KeyDown && e.Key == key)
                k.downStamps.push_back(e.Timestamp);
        out.push_back(k);
    }
    return out;
}

// A frame takes the events stamped up to and including its clock. A press at 105 000 000 ns misses
// frame 6 (100 000 002) and lands in frame 7 (116 666 669); the release at 200 000 000 lands in
// frame 12 (200 000 004). The second case presses exactly on frame 6's clock and still belongs to
// frame 6.
TEST_F(InputSystemTest, ScriptedKeyReachesTheFrameWhoseClockFirstPassesItsTime) {
    struct Case {
        const char* name;
        double pressAt, releaseAt;
        std::int64_t pressStamp;
        // Equal for a key pressed and released within one frame.
        int downFrame, upFrame;
    };
    // Frame n runs with the clock at n × 16 666 667 ns.
    const Case cases[] = {
        {"between frames", 0.105, 0.200, 105'000'000, 7, 12},
        {"exactly on a frame's clock", 0.100000002, 0.116666669, 100'000'002, 6, 7},
        {"at the start", 0.0, 0.05, 0, 1, 3},
        {"pressed and released within one frame", 0.101, 0.110, 101'000'000, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs the clock at 0 and no key held, so it gets a new engine. The old one is
        // shut down first, and the last SetUp is matched by the test's own TearDown.
        TearDown();
        SetUp();
        ScriptedInputSource script;
        script.PressKey(KeyCode::Space, c.pressAt).ReleaseKey(KeyCode::Space, c.releaseAt);
        script.Attach();
        const auto frames = RunKeyFrames(KeyCode::Space, 14);
        for (int f = 1; f <= 14; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_EQ(frames[f].down, f == c.downFrame);
            EXPECT_EQ(frames[f].up, f == c.upFrame);
            // Held starts in the press frame and is already false in the release frame. With both
            // in frame 7 it is never true, though down and up are both reported there.
            EXPECT_EQ(frames[f].held, f >= c.downFrame && f < c.upFrame);
            if (f == c.downFrame)
                EXPECT_EQ(frames[f].downStamps, std::vector<std::int64_t>{c.pressStamp});
            else
                EXPECT_TRUE(frames[f].downStamps.empty());
        }
        // The latest release falls in frame 12, so 14 frames play every script to its end.
        EXPECT_TRUE(script.Finished());
    }
}

TEST_F(InputSystemTest, AutoRepeatIsNotAPressButReachesTheEventStream) {
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::Backspace, 1'000'000));
    Application::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::AnyKeyDown());

    // A repeat, and a second press of the held key (taken as a repeat).
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::Backspace, 20'000'000, true));
    // Not marked as a repeat by the caller: the input system sets Repeat itself because the key is
    // already held.
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::Backspace, 25'000'000));
    Application::Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    EXPECT_TRUE(Input::AnyKey());
    ASSERT_EQ(Input::FrameEvents().size(), 2u);
    EXPECT_TRUE(Input::FrameEvents()[0].Repeat);
    EXPECT_TRUE(Input::FrameEvents()[1].Repeat);
    // Repeats type as well, so holding Backspace goes on deleting in a text field that reads
    // InputString.
    EXPECT_EQ(Input::InputString(), "\b\b");

    // A release of a key that is not held changes nothing and is dropped.
    Input::QueueEvent(InputEvent::KeyUp(KeyCode::Backspace, 40'000'000));
    Input::QueueEvent(InputEvent::KeyUp(KeyCode::Backspace, 41'000'000));
    Input::QueueEvent(InputEvent::KeyUp(KeyCode::None, 42'000'000));
    Application::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backspace));
    EXPECT_FALSE(Input::AnyKey());
    // Only the first release counts. By the second the key is already up, and None was never
    // pressed.
    EXPECT_EQ(Input::FrameEvents().size(), 1u);
}

// Attaching and queuing happen out of time order on purpose, so the expected order can come from
// the timestamps alone.
TEST_F(InputSystemTest, EventsFromAllSourcesApplyInTimestampOrderAndFutureOnesWait) {
    ScriptedInputSource first, second;
    first.PressKey(KeyCode::A, 0.012);
    second.PressKey(KeyCode::B, 0.004);
    first.Attach();
    second.Attach();
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::C, 8'000'000));
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::D, 30'000'000)); // due in frame 2
    // Without a time the event takes the clock at the moment of queuing, 0 here, and so comes
    // first although it was queued last.
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::E));             // stamped now: 0

    Application::Step();
    EXPECT_EQ(KeysOf(Input::FrameEvents()), (std::vector{KeyCode::E, KeyCode::B, KeyCode::C, KeyCode::A}));
    EXPECT_EQ(StampsOf(Input::FrameEvents()),
              (std::vector<std::int64_t>{0, 4'000'000, 8'000'000, 12'000'000}));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));

    Application::Step();
    EXPECT_EQ(KeysOf(Input::FrameEvents()), std::vector{KeyCode::D});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
}

TEST_F(InputSystemTest, ScriptOriginRewindAndDetach) {
    ScriptedInputSource script;
    // Script times count from this point, 33 333 334 ns, which is also frame 2's clock. The tap at
    // 1 ms is thus due at 34 333 334 ns, in frame 3.
    script.SetOrigin(2 * FrameStep);
    // A hold of 0 gives press and release the same stamp, and the press must still come first.
    script.Tap(KeyCode::J, 0.001, 0.0);
    script.Add(InputEvent::KeyDown(KeyCode::L)); // unstamped: next frame, stamped then
    script.Attach();
    Application::Step();
    // The unstamped event gets the clock of the frame that takes it and does not wait for the
    // script's origin.
    EXPECT_EQ(StampsOf(Input::FrameEvents()), std::vector<std::int64_t>{FrameStep});
    Application::Step();
    // Frame 2 stands exactly on the origin, so the tap is still 1 ms away.
    EXPECT_FALSE(script.Finished());
    Application::Step(); // frame 3 passes origin + 1 ms
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_EQ(StampsOf(Input::FrameEvents()),
              (std::vector<std::int64_t>{2 * FrameStep + 1'000'000, 2 * FrameStep + 1'000'000}));

    // A retry plays it again; a detached script feeds nothing.
    script.Rewind();
    Application::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    script.Rewind();
    script.Detach();
    Application::Step();
    EXPECT_TRUE(Input::FrameEvents().empty());
    // The press and release of J plus the event for L: rewinding put all three back, and once
    // detached none is used up.
    EXPECT_EQ(script.RemainingCount(), 3u);
}

TEST_F(InputSystemTest, ScriptedTimesMustBeUsable) {
    ScriptedInputSource script;
    EXPECT_THROW(script.PressKey(KeyCode::A, std::nan("")), InputError);
    EXPECT_THROW(script.TouchBegin(1, {}, std::numeric_limits<double>::infinity()), InputError);
    EXPECT_THROW(script.Tap(KeyCode::A, 1.0, -0.1), InputError);
    // A refused call must add nothing: the tap with a negative hold leaves no press behind without
    // its release.
    EXPECT_EQ(script.RemainingCount(), 0u);
}

// One expected frame of a touch script: how many touches and the state of finger 1.
struct TouchFrame {
    // When this is 0 the other fields are not compared.
    int count;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    // Stays at the time the touch began through all its later phases.
    std::int64_t startStamp;
};

// A touch shows one phase per frame. When a frame holds a second change that would hide the first,
// such as an end after a beginning, it waits for the next frame.
TEST_F(InputSystemTest, TouchPhasesAdvanceOnePerFrameAndEndedTouchesLeave) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so the scripts write the
        // positions out instead of using p and q.
        void (*script)(ScriptedInputSource&);
        std::vector<TouchFrame> frames;
    };
    const Vector2 p{100, 100}, q{110, 100};
    const Case cases[] = {
        {"began, moved, stationary, ended",
         [](ScriptedInputSource& s) {
             // Frame clocks are about 16.7, 33.3, 50.0 and 66.7 ms, so the three events fall in
             // frames 1, 2 and 4. Frame 3 has none and shows Stationary; in frame 5 the touch is
             // gone.
             s.TouchBegin(1, {100, 100}, 0.010)
                 .TouchMove(1, {110, 100}, 0.020)
                 .TouchEnd(1, {110, 100}, 0.060);
         },
         {{1, TouchPhase::Began, p, {0, 0}, 10'000'000},
          {1, TouchPhase::Moved, q, {10, 0}, 10'000'000},
          {1, TouchPhase::Stationary, q, {0, 0}, 10'000'000},
          {1, TouchPhase::Ended, q, {0, 0}, 10'000'000},
          {0, {}, {}, {}, 0}}},
        {"a move back to the same place in one frame is still a move",
         [](ScriptedInputSource& s) {
             // Both moves fall in frame 2 and cancel out to a delta of zero. The phase must
             // therefore follow from having moved, not from the delta.
             s.TouchBegin(1, {100, 100}, 0.0).TouchMove(1, {110, 100}, 0.020).TouchMove(1, {100, 100}, 0.025);
         },
         {{1, TouchPhase::Began, p, {0, 0}, 0}, {1, TouchPhase::Moved, p, {0, 0}, 0}}},
        {"an end in the frame the touch began waits one frame",
         [](ScriptedInputSource& s) { s.TouchBegin(1, {100, 100}, 0.002).TouchEnd(1, {110, 100}, 0.010); },
         {{1, TouchPhase::Began, p, {0, 0}, 2'000'000},
          {1, TouchPhase::Ended, q, {10, 0}, 2'000'000},
          {0, {}, {}, {}, 0}}},
        {"a finger that lifts and lands in one frame begins anew the next frame",
         [](ScriptedInputSource& s) {
             // Frame 2 receives both the end and the new beginning. It shows the end, and the
             // beginning waits for frame 3 with its own stamp of 25 ms.
             s.TouchBegin(1, {100, 100}, 0.010)
                 .TouchEnd(1, {100, 100}, 0.020)
                 .TouchBegin(1, {110, 100}, 0.025);
         },
         {{1, TouchPhase::Began, p, {0, 0}, 10'000'000},
          {1, TouchPhase::Ended, p, {0, 0}, 10'000'000},
          {1, TouchPhase::Began, q, {0, 0}, 25'000'000},
          {1, TouchPhase::Stationary, q, {0, 0}, 25'000'000}}},
        {"a canceled touch leaves like an ended one",
         [](ScriptedInputSource& s) { s.TouchBegin(1, {100, 100}, 0.010).TouchCancel(1, {100, 100}, 0.020); },
         {{1, TouchPhase::Began, p, {0, 0}, 10'000'000},
          {1, TouchPhase::Canceled, p, {0, 0}, 10'000'000},
          {0, {}, {}, {}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ScriptedInputSource script;
        c.script(script);
        script.Attach();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            Application::Step();
            const TouchFrame& want = c.frames[f];
            ASSERT_EQ(Input::TouchCount(), want.count);
            if (want.count == 0)
                continue;
            // Looked up by finger id, since the id, unlike an index, does not depend on other
            // touches.
            const Touch* t = Input::FindTouch(1);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->Phase, want.phase) << ToString(t->Phase);
            EXPECT_EQ(t->Position, want.position);
            // The delta covers one frame, so it is back to zero in a frame without movement.
            EXPECT_EQ(t->DeltaPosition, want.delta);
            EXPECT_EQ(t->StartTimestamp, want.startStamp);
        }
    }
}

TEST_F(InputSystemTest, DeferredTouchEventsJoinTheFrameThatAppliesThem) {
    ScriptedInputSource script;
    // Both times lie within frame 1, so the end has to be put off to frame 2.
    script.TouchBegin(4, {1, 1}, 0.002).TouchEnd(4, {1, 1}, 0.010);
    script.Attach();
    Application::Step();
    ASSERT_EQ(Input::FrameEvents().size(), 1u);
    EXPECT_EQ(Input::FrameEvents()[0].Phase, TouchPhase::Began);
    Application::Step();
    ASSERT_EQ(Input::FrameEvents().size(), 1u);
    EXPECT_EQ(Input::FrameEvents()[0].Phase, TouchPhase::Ended);
    // Being put off changes the frame, not the stamp: the event keeps 10 ms although frame 2's
    // clock is at 33.3 ms.
    EXPECT_EQ(Input::FrameEvents()[0].Timestamp, 10'000'000);
    EXPECT_EQ(Input::GetTouch(0).Timestamp, 10'000'000);
}

// The count goes on when the next touch comes soon and near: 0.15 s after the first tap's end and
// 10 units away gives 2. A gap of 0.45 s or a distance of 100 starts again at 1. The exact limits
// lie somewhere between these values and are not tested here.
TEST_F(InputSystemTest, TapCountCountsQuickTapsAtOnePlace) {
    struct Case {
        const char* name;
        double secondAt;
        Vector2 secondPosition;
        int expected;
    };
    // First tap: down at 0.00 s, up at 0.05 s at (100, 100).
    const Case cases[] = {
        {"quick and close", 0.20, {110, 100}, 2},
        {"too late", 0.50, {100, 100}, 1},
        {"too far", 0.20, {200, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ScriptedInputSource script;
        script.TouchBegin(1, {100, 100}, 0.0).TouchEnd(1, {100, 100}, 0.05);
        // Another finger id than the first tap, so the count goes by time and place and not by
        // finger.
        script.TouchBegin(2, c.secondPosition, c.secondAt);
        script.Attach();
        // Stops in the frame where the second touch appears. The limit of 60 frames is one second,
        // and the latest touch, at 0.5 s, comes in frame 30.
        ASSERT_TRUE(Application::RunUntil([] { return Input::FindTouch(2) != nullptr; }, 60));
        EXPECT_EQ(Input::FindTouch(2)->TapCount, c.expected);
    }
}

TEST_F(InputSystemTest, FirstFingerDrivesTheMouseUnlessSwitchedOff) {
    ScriptedInputSource script;
    // The four events fall in frames 1 to 4, one in each, so that each step below sees a single
    // change.
    script.TouchBegin(7, {30, 40}, 0.005).TouchBegin(8, {90, 90}, 0.020).TouchMove(7, {35, 45}, 0.040);
    script.TouchEnd(7, {35, 45}, 0.060);
    script.Attach();
    Application::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
    Application::Step(); // the second finger leaves the mouse alone
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
    Application::Step();
    EXPECT_EQ(Input::MousePosition(), Vector3(35, 45, 0));
    Application::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 7 is still listed in the frame of its end, and finger 8 is still down.
    EXPECT_EQ(Input::TouchCount(), 2);

    TearDown();
    SetUp();
    // Set after SetUp, because shutting down resets the input system and would lose the setting.
    Input::SetSimulateMouseWithTouches(false);
    Input::QueueEvent(InputEvent::MakeTouch(7, TouchPhase::Began, {30, 40}, 0));
    Application::Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
}

TEST_F(InputSystemTest, SingleTouchModeIgnoresFurtherFingers) {
    Input::SetMultiTouchEnabled(false);
    ScriptedInputSource script;
    script.TouchBegin(1, {10, 10}, 0.001).TouchBegin(2, {20, 20}, 0.002).TouchMove(2, {25, 25}, 0.020);
    script.Attach();
    Application::Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    // The second finger is left out of the event stream too, not just out of the touch list.
    EXPECT_EQ(Input::FrameEvents().size(), 1u);
    Application::Step();
    EXPECT_EQ(Input::FindTouch(2), nullptr);
    EXPECT_TRUE(Input::FrameEvents().empty());
    // With one touch only index 0 is valid; past the end and below zero both throw.
    EXPECT_THROW(Input::GetTouch(1), InputError);
    EXPECT_THROW(Input::GetTouch(-1), InputError);
}

TEST_F(InputSystemTest, WheelSumsWithinAFrameAndStartsAgainEachFrame) {
    ScriptedInputSource script;
    // The first two fall in frame 1 and add up per axis to (0.5, 3); the third, at 30 ms, falls in
    // frame 2.
    script.MouseScroll({0, 1}, 0.005).MouseScroll({0.5f, 2}, 0.010).MouseScroll({-1, 0}, 0.030);
    script.Attach();
    Application::Step();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0.5f, 3));
    Application::Step();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(-1, 0));
    Application::Step();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputSystemTest, TypedTextKeepsWholeCharactersAndEditingKeys) {
    ScriptedInputSource script;
    script.Text("hé", 0.001)
        .PressKey(KeyCode::Backspace, 0.002)
        .Text("x", 0.003)
        .PressKey(KeyCode::Return, 0.004);
    script.Attach();
    Application::Step();
    // Text and editing keys merge in time order, with Backspace as \b and Return as \n.
    EXPECT_EQ(Input::InputString(), "hé\bx\n");
    Application::Step();
    EXPECT_EQ(Input::InputString(), "");

    // 40 two-byte characters need several events, none splitting a character.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "ü";
    Input::QueueText(text);
    Application::Step();
    EXPECT_EQ(Input::InputString(), text);
    // Makes sure that the text really was split, or the check on the single events would show
    // nothing.
    ASSERT_GT(Input::FrameEvents().size(), 1u);
    // Each ü takes two bytes in UTF-8, so an odd length would mean a character cut in half.
    for (const InputEvent& e : Input::FrameEvents())
        EXPECT_EQ(e.TextLength % 2, 0);
}

TEST_F(InputSystemTest, LosingFocusReleasesEverythingHeld) {
    ScriptedInputSource script;
    script.PressKey(KeyCode::A, 0.005).MouseButton(1, true, {5, 5}, 0.005).TouchBegin(3, {50, 50}, 0.005);
    // Comes due in frame 3, after losing the focus has already released the key.
    script.ReleaseKey(KeyCode::A, 0.040);
    script.Attach();
    Application::Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::A));

    Application::SetFocused(false); // between frames, at clock 16 666 667
    Application::Step();
    // The focus event comes first and the releases follow it, so a listener knows of the loss
    // before it hears of them.
    EXPECT_EQ(TypesOf(Input::FrameEvents()),
              (std::vector{InputEventType::Focus, InputEventType::KeyUp, InputEventType::MouseButtonUp,
                           InputEventType::Touch}));
    // The releases carry the clock of the moment the focus was lost, not that of the frame
    // reporting them.
    EXPECT_EQ(StampsOf(Input::FrameEvents()), std::vector<std::int64_t>(4, FrameStep));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Button 0 is let go as well, yet the list above holds one MouseButtonUp, the one for button
    // 1: the simulated release shows in the state without an event of its own.
    EXPECT_TRUE(Input::GetMouseButtonUp(0)); // the touch's simulated press
    EXPECT_FALSE(Input::AnyKey());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);

    // The real release arriving later is not a second release.
    Application::Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    // The scripted release at 40 ms arrives here and is dropped, because the key is no longer
    // held.
    EXPECT_TRUE(Input::FrameEvents().empty());
    EXPECT_EQ(Input::TouchCount(), 0);

    // Regaining focus is reported once; a repeated report is dropped.
    Application::SetFocused(true);
    // SetFocused already reported the focus, so this event changes nothing and must not appear.
    Input::QueueEvent(InputEvent::Focus(true));
    Application::Step();
    EXPECT_EQ(TypesOf(Input::FrameEvents()), std::vector{InputEventType::Focus});
}

TEST_F(InputSystemTest, ListenersHearEachEventAfterItsStateChange) {
    std::vector<std::string> heard;
    // Declared before the listener that needs it: the id is known only after AddEventListener
    // returns, so the lambda reads it by reference.
    InputListenerId self = 0;
    const InputListenerId first = Input::AddEventListener([&](const InputEvent& e) {
        // Reads the live state inside the callback. Press and release share a frame, so "held"
        // then "free" shows that state moves on event by event.
        heard.push_back(ToString(e.Key) + (Input::GetKey(e.Key) ? " held" : " free"));
    });
    // Removes itself and adds a listener that hears only later events.
    self = Input::AddEventListener([&](const InputEvent&) {
        heard.push_back("once");
        Input::RemoveEventListener(self);
        // Added while the press is being handed out, so the release is the first event it hears.
        Input::AddEventListener([&](const InputEvent& e) { heard.push_back("late " + ToString(e.Key)); });
    });
    // Throws on every event. Neither the other listeners nor the key state may suffer from it.
    Input::AddEventListener([](const InputEvent&) { throw std::runtime_error("listener failure"); });

    ScriptedInputSource script;
    script.PressKey(KeyCode::K, 0.001).ReleaseKey(KeyCode::K, 0.002);
    script.Attach();
    Application::Step();
    // For the release "late K" follows "K free", since listeners are called in the order they were
    // added.
    EXPECT_EQ(heard, (std::vector<std::string>{"K held", "once", "K free", "late K"}));

    Input::RemoveEventListener(first);
    heard.clear();
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::K));
    Application::Step();
    // The first listener is now removed and the second removed itself, which leaves the late one
    // and the one that throws.
    EXPECT_EQ(heard, std::vector<std::string>{"late K"});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::K));
}

TEST_F(InputSystemTest, EventsQueuedFromOtherThreadsAllArrive) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // The stamps run from t × 1000 to t × 1000 + 99 ns, at most 3099, so all of them are
            // due in frame 1.
            for (int i = 0; i < 100; ++i)
                Input::QueueEvent(InputEvent::MouseWheel({0, 1}, t * 1000 + i));
        });
    // All threads must have finished before the step, or some of the 400 events could miss the
    // frame.
    for (auto& th : threads)
        th.join();
    Application::Step();
    EXPECT_EQ(Input::FrameEvents().size(), 400u);
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 400));
    const auto byTime = [](const InputEvent& a, const InputEvent& b) { return a.Timestamp < b.Timestamp; };
    // The threads interleave in an unknown order, so the test asks for sorted stamps and not for
    // one fixed sequence of arrival.
    EXPECT_TRUE(std::is_sorted(Input::FrameEvents().begin(), Input::FrameEvents().end(), byTime));
}

TEST_F(InputSystemTest, ShutdownForgetsHeldInputAndScripts) {
    ScriptedInputSource script;
    // Q is held when the engine shuts down and W is still to come, so both kinds of leftover are
    // covered.
    script.PressKey(KeyCode::Q, 0.001).PressKey(KeyCode::W, 1.0);
    script.Attach();
    Application::Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Q));
    TearDown();
    SetUp();
    EXPECT_FALSE(script.IsAttached());
    EXPECT_FALSE(Input::AnyKey());
    // W was due at 1.0 s, which frame 60 passes. Nothing would release it, so a script still
    // attached would show W held after 70 frames.
    Application::RunFrames(70);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

} // namespace
