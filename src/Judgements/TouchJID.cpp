// The touch device's reports and the platform's choice of device.
#include "src/Judgements/TouchJID.h"

#include "engine/input/Input.h"
#include "src/Audio/AudioTimeUpdater.h"

#include <stdexcept>

namespace Judgements {

using GamePlay::InputStatus;

// Turns touches into the judgement's inputs, and mouse buttons into touches. TouchJID pulls
// touches from its source on each update and passes them to the input manager. MouseTouches splits
// the work in two: OnInputEvent records presses and releases in per-button flags as they arrive,
// and Advance consumes those flags, giving each held button one touch with one phase. Current
// therefore shows new events only after the next Advance. CreateDevice picks the device object for
// a type.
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
    // Without a limit the count is not needed, so the slots are not scanned. With one, n starts as
    // the number of inputs not yet removed.
    if (fingerCountLimit_ != std::numeric_limits<std::int32_t>::max()) {
        for (const auto& slot : manager.MappedInputs()) {
            n += !slot.IsRemoved;
        }
    }
    // The running clock is looked up on every update, so the device may be built before that clock
    // exists. With no clock at all, nothing is reported this frame.
    const Audio::AudioTimeUpdater* clock = clock_ != nullptr ? clock_ : Audio::AudioTimeUpdater::Instance();
    if (clock == nullptr) {
        return;
    }
    const auto touches = touches_();
    for (const Engine::Touch& touch : touches) {
        const auto t = static_cast<float>(clock->GetAccelerateInputTime(static_cast<double>(touch.StartTimestamp) * 1e-9));
        if (touch.Phase == Engine::TouchPhase::Began) {
            // n also counts fingers accepted earlier in this loop. With a limit of 2 and one live
            // input, two new touches raise n to 2 with the first, and the second is skipped.
            if (n >= fingerCountLimit_) {
                continue;
            }
            ++n;
        }
        manager.UpdateInput(t, touch.FingerId, static_cast<std::int32_t>(touch.Phase), StatusOf(touch.Phase),
                            touch.Position, false);
    }
    for (const Engine::Touch& touch : touches) {
        // The capacity check keeps push_back from ever reallocating; cancels beyond it are not
        // recorded. The time stored is the song time of this update, not the touch's own stamp.
        if (touch.Phase == Engine::TouchPhase::Canceled && manager.CancelTimes.size() < manager.CancelTimes.capacity()) {
            manager.CancelTimes.push_back(Audio::AudioTimeUpdater::Time());
        }
    }
}

// The listener captures this, so it has to be removed before the object goes.
MouseTouches::~MouseTouches() { Stop(); }

void MouseTouches::Listen() {
    // If the input system is not installed, listener_ stays 0 and a later call can still register.
    if (listener_ == 0 && Engine::InputSystem::IsInstalled()) {
        listener_ = Engine::Input::AddEventListener([this](const Engine::InputEvent& event) { OnInputEvent(event); });
    }
}

void MouseTouches::Stop() {
    if (listener_ != 0) {
        Engine::Input::RemoveEventListener(listener_);
        listener_ = 0;
    }
}

void MouseTouches::OnInputEvent(const Engine::InputEvent& event) {
    using Type = Engine::InputEventType;
    if (event.Type == Type::MouseMove) {
        position_ = event.Position;
        // Only held buttons are marked, and the mark stays until Advance reads it, so several
        // moves in one frame give one Moved phase.
        for (Button& b : buttons_) {
            b.Moved = b.Moved || b.Down;
        }
        return;
    }
    if ((event.Type != Type::MouseButtonDown && event.Type != Type::MouseButtonUp) || event.Button < 0 ||
        event.Button >= ButtonCount) {
        return;
    }
    position_ = event.Position;
    Button& b = buttons_[static_cast<std::size_t>(event.Button)];
    if (event.Type == Type::MouseButtonDown) {
        // A filtered press leaves Down untouched. The flag makes the matching release be swallowed
        // below, so neither half of the click reaches the field.
        if (Filter && Filter(event.Position)) {
            b.Ignored = true;
            return;
        }
        if (b.Down && b.EndPending) {
            // Released and pressed again since the last frame: the new touch begins once the
            // old one has been seen to end.
            b.PressPending = true;
            b.NextStart = event.Timestamp;
            b.NextStartPosition = event.Position;
            return;
        }
        b.Down = true;
        b.BeganPending = true;
        b.EndPending = false;
        b.Moved = false;
        b.Start = b.Stamp = event.Timestamp;
        b.StartPosition = event.Position;
        return;
    }
    if (b.Ignored) {
        b.Ignored = false;
        return;
    }
    if (b.PressPending) {
        // A whole click within the frame after another one's release: it cannot be shown as a
        // touch of its own before the next one, so it is dropped.
        b.PressPending = false;
        return;
    }
    if (b.Down) {
        // Down stays set until Advance has reported Ended; clearing it here would make the touch
        // vanish without an end.
        b.EndPending = true;
        b.Stamp = event.Timestamp;
    }
}

void MouseTouches::Advance() {
    touches_.clear();
    for (int i = 0; i < ButtonCount; ++i) {
        Button& b = buttons_[static_cast<std::size_t>(i)];
        if (!b.Down) {
            continue;
        }
        Engine::Touch t;
        t.FingerId = static_cast<int>(Engine::MouseButtonKey(i));
        t.StartTimestamp = b.Start;
        t.StartPosition = b.StartPosition;
        t.Timestamp = b.Stamp;
        t.Position = position_;
        // Began is tested before EndPending, so a click pressed and released between two frames
        // gives Began now and Ended at the next Advance. Its position is the press point, even if
        // the pointer has moved since.
        if (b.BeganPending) {
            t.Phase = Engine::TouchPhase::Began;
            t.Position = b.StartPosition;
            b.BeganPending = false;
            b.Moved = false;
        } else if (b.EndPending) {
            t.Phase = Engine::TouchPhase::Ended;
            b.Down = false;
            b.EndPending = false;
            // The waiting press takes over the button only after the old touch's Ended is filled
            // in. Its Began follows at the next Advance, with the stamp and position saved at the
            // press.
            if (b.PressPending) {
                b.PressPending = false;
                b.Down = true;
                b.BeganPending = true;
                b.Start = b.Stamp = b.NextStart;
                b.StartPosition = b.NextStartPosition;
            }
        } else {
            t.Phase = b.Moved ? Engine::TouchPhase::Moved : Engine::TouchPhase::Stationary;
            b.Moved = false;
        }
        touches_.push_back(t);
    }
}

void MouseTouches::Reset() {
    // Pending and ignored flags go too, so the later release of a button still held finds Down
    // false and does nothing. The pointer position and the listener are kept.
    buttons_ = {};
    touches_.clear();
}

GamePlay::JudgeInputDeviceType JudgeInputDeviceManager::GetCurrentDeviceType() {
    // Desktop Linux is the one platform this game runs on.
    return GamePlay::JudgeInputDeviceType::Keyboard;
}

std::unique_ptr<IJudgeInputDevice> JudgeInputDeviceManager::CreateDevice(GamePlay::JudgeInputDeviceType type,
                                                                        const Audio::AudioTimeUpdater& clock) {
    switch (type) {
    case GamePlay::JudgeInputDeviceType::Keyboard: return std::make_unique<KeyboardJID>(clock);
    // The device keeps this pointer, so the clock must outlive it.
    case GamePlay::JudgeInputDeviceType::Touch: return std::make_unique<TouchJID>(&clock);
    default: throw std::out_of_range("no input device for this platform");
    }
}

} // namespace Judgements
