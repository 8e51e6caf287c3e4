// Judgements::TouchJID and JudgeInputDeviceManager: the touch-screen input device, and which device a platform plays with.
#pragma once

#include "engine/input/InputEvent.h"
#include "src/Judgements/JudgeInputManager.h"

#include <functional>
#include <limits>
#include <memory>
#include <span>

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

// Which device serves a play: the keyboard on desktop systems (touch screens there are not used),
// touch on mobile ones.
struct JudgeInputDeviceManager {
    static GamePlay::JudgeInputDeviceType GetCurrentDeviceType();
    // A new device of type; throws std::out_of_range for None.
    static std::unique_ptr<IJudgeInputDevice> CreateDevice(GamePlay::JudgeInputDeviceType type,
                                                           const Audio::AudioTimeUpdater& clock);
};

} // namespace Judgements
