// Input event constructors and names.
#include "engine/input/InputEvent.h"

#include <cstring>

namespace Engine {

// Builds InputEvent records and names touch phases and event types for text output. Each factory
// starts from a default InputEvent, sets Type and Timestamp and then the fields that type uses, so
// the others keep their header defaults. Nothing is queued or stamped here: an Unstamped timestamp
// passes through unchanged.
std::string_view ToString(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::None: return "None";
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    case TouchPhase::Stationary: return "Stationary";
    }
    // Reached by a value outside the enumerators, such as one cast from a stored number. With no
    // default label in the switch, compilers can warn about an enumerator that lacks a case.
    return "?";
}

std::string_view ToString(InputEventType type) {
    switch (type) {
    case InputEventType::KeyDown: return "KeyDown";
    case InputEventType::KeyUp: return "KeyUp";
    case InputEventType::Text: return "Text";
    case InputEventType::MouseMove: return "MouseMove";
    case InputEventType::MouseButtonDown: return "MouseButtonDown";
    case InputEventType::MouseButtonUp: return "MouseButtonUp";
    case InputEventType::MouseWheel: return "MouseWheel";
    case InputEventType::Touch: return "Touch";
    case InputEventType::Focus: return "Focus";
    }
    return "?";
}

InputEvent InputEvent::KeyDown(KeyCode key, std::int64_t timestamp, bool repeat) {
    InputEvent e;
    e.Type = InputEventType::KeyDown;
    e.Timestamp = timestamp;
    e.Key = key;
    e.Repeat = repeat;
    return e;
}

InputEvent InputEvent::KeyUp(KeyCode key, std::int64_t timestamp) {
    InputEvent e;
    e.Type = InputEventType::KeyUp;
    e.Timestamp = timestamp;
    e.Key = key;
    return e;
}

InputEvent InputEvent::MakeText(std::string_view utf8, std::int64_t timestamp) {
    InputEvent e;
    e.Type = InputEventType::Text;
    e.Timestamp = timestamp;
    std::size_t n = utf8.size();
    // If bytes 30 and 31 form one character, n starts at 31, utf8[31] is a continuation byte and n
    // drops to 30, so the character stays whole for the next event. If bytes 1 to 31 are all
    // continuation bytes, n falls to 0 and the event holds no text.
    if (n > TextCapacity) {
        n = TextCapacity;
        // Do not split a multi-byte character: back up over continuation bytes.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(e.TextBytes, utf8.data(), n);
    // TextBytes has one byte more than TextCapacity, so the terminator fits even when n is 31.
    e.TextBytes[n] = '\0';
    e.TextLength = static_cast<std::uint8_t>(n);
    return e;
}

InputEvent InputEvent::MouseMove(Vector2 position, std::int64_t timestamp) {
    InputEvent e;
    e.Type = InputEventType::MouseMove;
    e.Timestamp = timestamp;
    e.Position = position;
    return e;
}

InputEvent InputEvent::MouseButton(int button, bool pressed, Vector2 position, std::int64_t timestamp) {
    InputEvent e;
    e.Type = pressed ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
    e.Timestamp = timestamp;
    e.Button = button;
    // A button outside the valid range gives Key None, while Button keeps the number passed in.
    e.Key = MouseButtonKey(button);
    e.Position = position;
    return e;
}

InputEvent InputEvent::MouseWheel(Vector2 delta, std::int64_t timestamp) {
    InputEvent e;
    e.Type = InputEventType::MouseWheel;
    e.Timestamp = timestamp;
    e.Delta = delta;
    return e;
}

InputEvent InputEvent::MakeTouch(int fingerId, TouchPhase phase, Vector2 position, std::int64_t timestamp,
                                 float pressure, float radius) {
    InputEvent e;
    e.Type = InputEventType::Touch;
    e.Timestamp = timestamp;
    e.FingerId = fingerId;
    e.Phase = phase;
    e.Position = position;
    e.Pressure = pressure;
    e.Radius = radius;
    return e;
}

InputEvent InputEvent::Focus(bool focused, std::int64_t timestamp) {
    InputEvent e;
    e.Type = InputEventType::Focus;
    e.Timestamp = timestamp;
    e.Focused = focused;
    return e;
}

} // namespace Engine
