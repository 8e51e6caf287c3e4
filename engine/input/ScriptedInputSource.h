// Engine::ScriptedInputSource: input events played in at set engine-clock times (tests, replays, demos).
#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

// A script of input events, each at a time in seconds after Origin on the
// engine clock. While attached, the input system queues every event whose
// time has been reached at the start of its Input-phase work, so the event
// is applied in the first frame whose clock reaches its time, carrying
// exactly that time as its timestamp. Several sources may be attached at
// once; their events merge in time order. Events may be added at any time;
// one added with a time already passed is queued in the next frame.
//
// Times are seconds (double) and must be finite; InputError otherwise.
// Positions are pixels from the bottom-left corner, as in Input.
class ScriptedInputSource {
public:
    ScriptedInputSource() = default;
    // Detaches.
    ~ScriptedInputSource();
    ScriptedInputSource(const ScriptedInputSource&) = delete;
    ScriptedInputSource& operator=(const ScriptedInputSource&) = delete;

    // Engine-clock nanoseconds that script time 0 stands for; 0 by default
    // (script times are then engine-clock times).
    std::int64_t Origin() const { return origin_; }
    void SetOrigin(std::int64_t nanoseconds) { origin_ = nanoseconds; }

    ScriptedInputSource& PressKey(KeyCode key, double at);
    ScriptedInputSource& ReleaseKey(KeyCode key, double at);
    // Press at `at`, release duration seconds later (0: both in one frame).
    ScriptedInputSource& Tap(KeyCode key, double at, double duration);
    ScriptedInputSource& Text(std::string_view utf8, double at);
    ScriptedInputSource& MouseMove(Vector2 position, double at);
    ScriptedInputSource& MouseButton(int button, bool pressed, Vector2 position, double at);
    ScriptedInputSource& MouseScroll(Vector2 delta, double at);
    ScriptedInputSource& TouchBegin(int fingerId, Vector2 position, double at);
    ScriptedInputSource& TouchMove(int fingerId, Vector2 position, double at);
    ScriptedInputSource& TouchEnd(int fingerId, Vector2 position, double at);
    ScriptedInputSource& TouchCancel(int fingerId, Vector2 position, double at);
    ScriptedInputSource& Focus(bool focused, double at);
    // Any event; its Timestamp is nanoseconds after Origin (an Unstamped
    // event is queued in the next frame and stamped then).
    ScriptedInputSource& Add(const InputEvent& event);

    // Starts / stops feeding the input system. Attaching twice does nothing.
    void Attach();
    void Detach();
    bool IsAttached() const { return attached_; }

    // Events not yet queued.
    std::size_t RemainingCount() const { return events_.size() - next_; }
    bool Finished() const { return next_ == events_.size(); }
    // Plays the script again from its first event (a retry).
    void Rewind() { next_ = 0; }
    // Drops every event.
    void Clear();

private:
    friend class InputSystem;
    // Queues the events due by nowNanoseconds.
    void QueueDue(std::int64_t nowNanoseconds);
    static std::int64_t ToNanoseconds(double seconds);

    std::vector<InputEvent> events_; // sorted by Timestamp from next_ on; Timestamp relative to origin_
    std::size_t next_ = 0;
    std::int64_t origin_ = 0;
    bool attached_ = false;
};

} // namespace Engine
