// Engine::InputEvent and Engine::Touch: the raw, timestamped input records and touch state.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace Engine {

// Raised for misuse of the input API (a touch index out of range, a time
// that is not a finite number).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The life-cycle phase of a touch. The values are stable: replay input
// traces store them (0 is no touch).
enum class TouchPhase : std::uint8_t {
    None = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
    Canceled = 4,
    Stationary = 5,
};

std::string_view ToString(TouchPhase phase);

// What an InputEvent reports.
enum class InputEventType : std::uint8_t {
    KeyDown,         // Key pressed (Repeat: held-key auto-repeat)
    KeyUp,           // Key released
    Text,            // Text typed (UTF-8, after keyboard layout and IME)
    MouseMove,       // pointer moved to Position
    MouseButtonDown, // Button pressed at Position
    MouseButtonUp,   // Button released at Position
    MouseWheel,      // wheel turned by Delta (x right, y away from the user)
    Touch,           // FingerId in Phase at Position
    Focus,           // the window gained (Focused) or lost focus
};

std::string_view ToString(InputEventType type);

// One raw input event as a driver or a scripted source reports it. Only the
// fields of its Type are meaningful. Positions are in pixels with the origin
// at the bottom-left corner of the window, x right and y up.
//
// Timestamp is on the engine clock (Clock::NowNanoseconds, the clock of Time
// and Stopwatch): the moment the event happened, which may lie before the
// frame that applies it. An event queued Unstamped is stamped when queued.
struct InputEvent {
    static constexpr std::int64_t Unstamped = std::numeric_limits<std::int64_t>::min();
    // Bytes of UTF-8 one Text event holds; longer text is split (Input::QueueText).
    static constexpr std::size_t TextCapacity = 31;

    InputEventType Type = InputEventType::KeyDown;
    std::int64_t Timestamp = Unstamped;
    // Key events; mouse button events carry Mouse0 + Button here too.
    KeyCode Key = KeyCode::None;
    bool Repeat = false;
    // Focus events.
    bool Focused = false;
    // Mouse button events: 0 left, 1 right, 2 middle, 3..6 extra buttons.
    int Button = 0;
    // Touch events.
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::None;
    float Pressure = 1.0f;
    float Radius = 0.0f;
    // Pointer and touch events.
    Vector2 Position;
    // Wheel events.
    Vector2 Delta;
    // Text events: TextLength bytes of UTF-8, zero-terminated.
    std::uint8_t TextLength = 0;
    char TextBytes[TextCapacity + 1] = {};

    std::string_view Text() const { return {TextBytes, TextLength}; }
    double TimestampSeconds() const { return static_cast<double>(Timestamp) * 1e-9; }

    static InputEvent KeyDown(KeyCode key, std::int64_t timestamp = Unstamped, bool repeat = false);
    static InputEvent KeyUp(KeyCode key, std::int64_t timestamp = Unstamped);
    // Text longer than TextCapacity is cut at the last whole character that fits.
    static InputEvent MakeText(std::string_view utf8, std::int64_t timestamp = Unstamped);
    static InputEvent MouseMove(Vector2 position, std::int64_t timestamp = Unstamped);
    static InputEvent MouseButton(int button, bool pressed, Vector2 position,
                                  std::int64_t timestamp = Unstamped);
    static InputEvent MouseWheel(Vector2 delta, std::int64_t timestamp = Unstamped);
    static InputEvent MakeTouch(int fingerId, TouchPhase phase, Vector2 position,
                                std::int64_t timestamp = Unstamped, float pressure = 1.0f,
                                float radius = 0.0f);
    static InputEvent Focus(bool focused, std::int64_t timestamp = Unstamped);
};

// One finger on the touch screen as the current frame sees it.
struct Touch {
    // The driver's id of the finger, unique among the current touches.
    int FingerId = 0;
    // Pixels, origin bottom-left.
    Vector2 Position;
    // Movement since the previous frame.
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::None;
    // 1 for a single tap, 2 for the second of a quick double tap, and so on.
    int TapCount = 1;
    // Engine-clock nanoseconds of the latest event of this touch.
    std::int64_t Timestamp = 0;
    // Engine-clock nanoseconds and position at which the finger came down.
    std::int64_t StartTimestamp = 0;
    Vector2 StartPosition;
    // 1 when the device reports no pressure.
    float Pressure = 1.0f;
    // Contact radius in pixels; 0 when unknown.
    float Radius = 0.0f;
};

} // namespace Engine
