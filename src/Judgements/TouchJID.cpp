// The touch device's reports and the platform's choice of device.
#include "src/Judgements/TouchJID.h"

#include "engine/input/Input.h"
#include "src/Audio/AudioTimeUpdater.h"

#include <stdexcept>

namespace Judgements {

using GamePlay::InputStatus;

TouchJID::TouchJID(const Audio::AudioTimeUpdater* clock, TouchSource touches)
    : clock_(clock), touches_(std::move(touches)) {
    if (!touches_) {
        touches_ = [] { return Engine::Input::Touches(); };
    }
}

InputStatus TouchJID::StatusOf(Engine::TouchPhase phase) {
    switch (phase) {
    case Engine::TouchPhase::Began: return InputStatus::FirstFrame;
    case Engine::TouchPhase::Ended:
    case Engine::TouchPhase::Canceled: return InputStatus::LastFrame;
    default: return InputStatus::Lasting;
    }
}

void TouchJID::OnUpdate(JudgeInputManager& manager) {
    std::int32_t n = 0;
    if (fingerCountLimit_ != std::numeric_limits<std::int32_t>::max()) {
        for (const auto& slot : manager.MappedInputs()) {
            n += !slot.IsRemoved;
        }
    }
    const Audio::AudioTimeUpdater* clock = clock_ != nullptr ? clock_ : Audio::AudioTimeUpdater::Instance();
    if (clock == nullptr) {
        return;
    }
    const auto touches = touches_();
    for (const Engine::Touch& touch : touches) {
        const auto t = static_cast<float>(clock->GetAccelerateInputTime(static_cast<double>(touch.StartTimestamp) * 1e-9));
        if (touch.Phase == Engine::TouchPhase::Began) {
            if (n >= fingerCountLimit_) {
                continue;
            }
            ++n;
        }
        manager.UpdateInput(t, touch.FingerId, static_cast<std::int32_t>(touch.Phase), StatusOf(touch.Phase),
                            touch.Position, false);
    }
    for (const Engine::Touch& touch : touches) {
        if (touch.Phase == Engine::TouchPhase::Canceled && manager.CancelTimes.size() < manager.CancelTimes.capacity()) {
            manager.CancelTimes.push_back(Audio::AudioTimeUpdater::Time());
        }
    }
}

GamePlay::JudgeInputDeviceType JudgeInputDeviceManager::GetCurrentDeviceType() {
    // Desktop Linux is the one platform this game runs on.
    return GamePlay::JudgeInputDeviceType::Keyboard;
}

std::unique_ptr<IJudgeInputDevice> JudgeInputDeviceManager::CreateDevice(GamePlay::JudgeInputDeviceType type,
                                                                        const Audio::AudioTimeUpdater& clock) {
    switch (type) {
    case GamePlay::JudgeInputDeviceType::Keyboard: return std::make_unique<KeyboardJID>(clock);
    case GamePlay::JudgeInputDeviceType::Touch: return std::make_unique<TouchJID>(&clock);
    default: throw std::out_of_range("no input device for this platform");
    }
}

} // namespace Judgements
