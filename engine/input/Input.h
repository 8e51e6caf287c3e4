// Engine::Input: keyboard, mouse and touch state of the current frame, and the raw event stream.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace Engine {

class ScriptedInputSource;

// Identifies one listener added with Input::AddEventListener; 0 is never valid.
using InputListenerId = std::uint64_t;

// The input of the current frame, as game code reads it.
//
// Drivers (and scripted sources) report raw events with QueueEvent. Each
// frame, in the Input phase, the input system takes every queued event whose
// timestamp has been reached, in timestamp order, and applies it: key and
// button states, pointer position, wheel, typed text and touches change, the
// event joins FrameEvents and the event listeners hear it. Everything read
// here then holds for the rest of the frame. Main thread only, except
// QueueEvent and QueueText.
//
// Keys and touches differ on purpose. A key pressed and released within one
// frame is both down and up in that frame (and not held after it). A touch
// shows one phase per frame and never skips Began: an end that arrives in
// the frame its touch began, and any new touch of a finger whose touch ends
// this frame, wait for the next frame (their events keep their timestamps
// and join the FrameEvents of the frame that applies them).
//
// When the application loses focus, every held key and mouse button is
// released (KeyUp / MouseButtonUp events stamped with the focus event's
// time follow the Focus event) and every touch is canceled, so nothing
// stays stuck down while key releases go to another window.
class Input {
public:
    // Keys and mouse buttons (as Mouse0..Mouse6).
    // Held now.
    static bool GetKey(KeyCode key);
    // Pressed in this frame (auto-repeat does not count).
    static bool GetKeyDown(KeyCode key);
    // Released in this frame.
    static bool GetKeyUp(KeyCode key);
    // Some key or mouse button is held.
    static bool AnyKey();
    // Some key or mouse button was pressed in this frame.
    static bool AnyKeyDown();
    // Text typed in this frame (UTF-8), with "\b" for each Backspace and
    // "\n" for each Return or KeypadEnter press or repeat.
    static std::string_view InputString();

    // Text entry. A text field turns it on while it has focus; the driver then takes text (and an
    // input method may compose it), and off again so that no input method takes game keys. Off
    // by default.
    static bool TextInputEnabled();
    static void SetTextInputEnabled(bool enabled);
    // What the input method is composing (UTF-8; empty when nothing), and the cursor in it in
    // characters, reported by the driver; the focused text field shows it until it is committed
    // as Text events. Cleared when text input is turned off.
    static std::string_view CompositionString();
    static int CompositionCursor();
    static void SetComposition(std::string_view utf8, int cursor);

    // Mouse. Positions are pixels from the bottom-left corner of the window,
    // x right and y up (drivers convert from their own origin); z is 0.
    static Vector3 MousePosition();
    // Button 0 left, 1 right, 2 middle, 3..6 extra; false outside 0..6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement summed over this frame: x right, y away from the user.
    static Vector2 MouseScrollDelta();

    // Touch screen.
    static int TouchCount();
    // The touch at index 0..TouchCount()-1; throws InputError outside that.
    static const Touch& GetTouch(int index);
    // The touches of this frame, in the order they began.
    static std::span<const Touch> Touches();
    // The current touch of a finger, or nullptr.
    static const Touch* FindTouch(int fingerId);
    // Whether the device has a touch screen (reported by the driver).
    static bool TouchSupported();
    static void SetTouchSupported(bool supported);
    // When off, only one finger is tracked: touches beginning while another
    // is down are ignored. On by default.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // When on (the default), the first finger down also drives mouse button
    // 0 and the mouse position.
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    // Raw events.
    // Adds an event to the queue; an Unstamped event is stamped with the
    // engine clock now. Thread-safe.
    static void QueueEvent(const InputEvent& event);
    // Queues typed text as as many Text events as it needs, all with one stamp.
    static void QueueText(std::string_view utf8, std::int64_t timestamp = InputEvent::Unstamped);
    // The events applied in this frame, in order, with their timestamps.
    // Events that changed nothing (a release of a key that is not held, a
    // move of an unknown finger, a focus report that repeats the current
    // focus) are dropped and do not appear.
    static std::span<const InputEvent> FrameEvents();
    // Calls listener with each event as it is applied (after the state
    // change, so the getters already reflect it), on the main thread during
    // the Input phase. A listener added while events are being delivered
    // hears the events after the current one. An exception escaping a
    // listener is logged and delivery goes on.
    static InputListenerId AddEventListener(std::function<void(const InputEvent&)> listener);
    // Unknown ids are ignored.
    static void RemoveEventListener(InputListenerId id);
};

// Installation and reset of the input system in the frame loop.
class InputSystem {
public:
    // Order of the input system's hook in FramePhase::Input; hooks that read
    // input use a larger order.
    static constexpr int HookOrder = -1000;

    // Adds the Input-phase hook, turns Application focus changes into Focus
    // events and resets input when the application shuts down. Calling it
    // again does nothing.
    static void Install();
    static bool IsInstalled();
    // Forgets all input: held keys, touches, queued events, listeners and
    // attached scripted sources; settings back to their defaults. Runs when
    // the application shuts down.
    static void Reset();

private:
    friend class ScriptedInputSource;
    static void RunFrame();
    static void AttachSource(ScriptedInputSource& source);
    static void DetachSource(ScriptedInputSource& source);
};

} // namespace Engine
