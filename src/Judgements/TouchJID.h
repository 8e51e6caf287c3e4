// Judgements::TouchJID and JudgeInputDeviceManager: the touch-screen input device, and which device a platform plays with.
#pragma once

#include "engine/input/InputEvent.h"
#include "src/Judgements/JudgeInputManager.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace Judgements {

// The touch screen (the engine's touches, from SDL finger events): each finger is an input of its
// own, reported every frame with the song time at which it came down and its screen position;
// Began is a FirstFrame, Ended and Canceled a LastFrame, anything else Lasting. With a finger
// limit, a finger that comes down while the limit is reached is not reported at its Began, only
// later (so it can catch drags but not hit taps). Canceled touches record their song time.
class TouchJID final : public IJudgeInputDevice {
public:
    using TouchSource = std::function<std::span<const Engine::Touch>()>;

    // touches: this frame's touches (the engine's Input::Touches when not given); clock: the song
    // clock that maps touch times (the running clock, AudioTimeUpdater::Instance, when null).
    explicit TouchJID(const Audio::AudioTimeUpdater* clock = nullptr, TouchSource touches = nullptr);

    JudgePolicy Policy() const override { return JudgePolicy::Default; }
    GamePlay::JudgeInputDeviceType DeviceType() const override { return GamePlay::JudgeInputDeviceType::Touch; }
    void OnUpdate(JudgeInputManager& manager) override;

    void SetFingerLimitCount(std::int32_t count) { fingerCountLimit_ = count; }

    // The input status of a touch phase.
    static GamePlay::InputStatus StatusOf(Engine::TouchPhase phase);

private:
    const Audio::AudioTimeUpdater* clock_;
    TouchSource touches_;
    std::int32_t fingerCountLimit_ = std::numeric_limits<std::int32_t>::max();
};

// The mouse acting as touch: each held mouse button is a finger (its id the button's key code,
// Mouse0 + button) that came down where and when the button was pressed, follows the pointer and
// ends when the button is released. Events are taken as they arrive, with their stamps; Advance
// turns them into this frame's touches. Like the engine's touches it never skips Began: a button
// pressed and released between two frames begins in one and ends in the next.
class MouseTouches {
public:
    // Whether a press at a screen position (pixels, origin bottom left) is not a touch of the
    // field (it lands on a control over the play); such a button is ignored until released.
    using PressFilter = std::function<bool(Engine::Vector2 position)>;

    MouseTouches() { touches_.reserve(ButtonCount); }
    ~MouseTouches();
    MouseTouches(const MouseTouches&) = delete;
    MouseTouches& operator=(const MouseTouches&) = delete;

    // Listens to the engine's input events (when the input system is installed) / stops.
    void Listen();
    void Stop();
    // One raw event (the listener calls it; tests may too).
    void OnInputEvent(const Engine::InputEvent& event);
    // Builds this frame's touches from the events since the last call.
    void Advance();
    // This frame's touches (after Advance).
    std::span<const Engine::Touch> Current() const { return touches_; }
    // Lets go of every button (a retry); a button still held begins again only at its next press.
    void Reset();

    PressFilter Filter;

private:
    static constexpr int ButtonCount = 7;
    struct Button {
        // Held as a touch of the field (its Began reported or due).
        bool Down = false;
        // Ignored: pressed over a control.
        bool Ignored = false;
        bool BeganPending = false;
        bool EndPending = false;
        // A new press that waits for the previous touch's end to be shown.
        bool PressPending = false;
        std::int64_t Start = 0;
        Engine::Vector2 StartPosition;
        std::int64_t NextStart = 0;
        Engine::Vector2 NextStartPosition;
        std::int64_t Stamp = 0;
        bool Moved = false;
    };
    std::array<Button, ButtonCount> buttons_{};
    std::vector<Engine::Touch> touches_;
    Engine::Vector2 position_;
    std::uint64_t listener_ = 0;
};

// Which device serves a play: the keyboard on desktop systems, its mouse acting as touch (touch
// screens there are not used), touch on mobile ones.
struct JudgeInputDeviceManager {
    static GamePlay::JudgeInputDeviceType GetCurrentDeviceType();
    // A new device of type; throws std::out_of_range for None.
    static std::unique_ptr<IJudgeInputDevice> CreateDevice(GamePlay::JudgeInputDeviceType type,
                                                           const Audio::AudioTimeUpdater& clock);
};

} // namespace Judgements
