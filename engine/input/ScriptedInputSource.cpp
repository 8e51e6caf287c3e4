// Scripted input: building the script and feeding it to the input queue.
#include "engine/input/ScriptedInputSource.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine {

// Holds a script of input events and hands them to Input::QueueEvent as the clock reaches them.
// The builder methods turn seconds into nanoseconds and go through Add, which returns the source
// so that calls can be chained. next_ splits events_ in two: events before it have been queued and
// stay for Rewind, those from it on still wait, and QueueDue moves the border. Destruction
// detaches an attached source first.
ScriptedInputSource::~ScriptedInputSource() { Detach(); }

std::int64_t ScriptedInputSource::ToNanoseconds(double seconds) {
    // Beyond ±292 years the nanosecond count no longer fits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e9)
        throw InputError(fmt::format("scripted input time {} s is not a usable time", seconds));
    // The limit of 9.0e9 s becomes 9.0e18 ns, just under the 64-bit maximum of about 9.22e18, so
    // the rounded value fits.
    return std::llround(seconds * 1e9);
}

ScriptedInputSource& ScriptedInputSource::Add(const InputEvent& event) {
    // Keep the part not yet queued sorted; equal times stay in the order added.
    const auto from = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    // upper_bound finds the first strictly later event, so a new one lands behind those of equal
    // time. Unstamped is the smallest 64-bit value and therefore sorts ahead of the timed events
    // still waiting.
    const auto at = std::upper_bound(from, events_.end(), event.Timestamp,
                                     [](std::int64_t t, const InputEvent& e) { return t < e.Timestamp; });
    events_.insert(at, event);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PressKey(KeyCode key, double at) {
    return Add(InputEvent::KeyDown(key, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::ReleaseKey(KeyCode key, double at) {
    return Add(InputEvent::KeyUp(key, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::Tap(KeyCode key, double at, double duration) {
    // Written as a negated >= so that NaN is rejected too; duration < 0 would let it through.
    if (!(duration >= 0))
        throw InputError(fmt::format("scripted tap duration {} s is negative", duration));
    // Both times are converted before the first Add, so a time that throws cannot leave a press
    // without its release.
    const std::int64_t down = ToNanoseconds(at);
    const std::int64_t up = ToNanoseconds(at + duration);
    Add(InputEvent::KeyDown(key, down));
    return Add(InputEvent::KeyUp(key, up));
}

ScriptedInputSource& ScriptedInputSource::Text(std::string_view utf8, double at) {
    const std::int64_t t = ToNanoseconds(at);
    // Forty ASCII bytes become events of 31 and 9 bytes with the same time, and Add keeps them in
    // order.
    while (!utf8.empty()) {
        const InputEvent e = InputEvent::MakeText(utf8, t);
        // Removing a prefix of 0 bytes would repeat this loop forever.
        if (e.TextLength == 0)
            break; // not UTF-8: a lone run of continuation bytes
        utf8.remove_prefix(e.TextLength);
        Add(e);
    }
    return *this;
}

ScriptedInputSource& ScriptedInputSource::MouseMove(Vector2 position, double at) {
    return Add(InputEvent::MouseMove(position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::MouseButton(int button, bool pressed, Vector2 position, double at) {
    return Add(InputEvent::MouseButton(button, pressed, position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::MouseScroll(Vector2 delta, double at) {
    return Add(InputEvent::MouseWheel(delta, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::TouchBegin(int fingerId, Vector2 position, double at) {
    return Add(InputEvent::MakeTouch(fingerId, TouchPhase::Began, position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::TouchMove(int fingerId, Vector2 position, double at) {
    return Add(InputEvent::MakeTouch(fingerId, TouchPhase::Moved, position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::TouchEnd(int fingerId, Vector2 position, double at) {
    return Add(InputEvent::MakeTouch(fingerId, TouchPhase::Ended, position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::TouchCancel(int fingerId, Vector2 position, double at) {
    return Add(InputEvent::MakeTouch(fingerId, TouchPhase::Canceled, position, ToNanoseconds(at)));
}

ScriptedInputSource& ScriptedInputSource::Focus(bool focused, double at) {
    return Add(InputEvent::Focus(focused, ToNanoseconds(at)));
}

void ScriptedInputSource::Attach() {
    if (!attached_)
        InputSystem::AttachSource(*this);
}

void ScriptedInputSource::Detach() {
    if (attached_)
        InputSystem::DetachSource(*this);
}

void ScriptedInputSource::Clear() {
    events_.clear();
    // Must be reset along with events_, or RemainingCount would subtract a larger number from 0
    // and wrap around.
    next_ = 0;
}

void ScriptedInputSource::QueueDue(std::int64_t nowNanoseconds) {
    while (next_ < events_.size()) {
        // Works on a copy, so the stored time stays relative to origin_ and a Rewind can play it
        // again.
        InputEvent e = events_[next_];
        // Unstamped is a marker, not a time, so origin_ must not be added to it.
        if (e.Timestamp != InputEvent::Unstamped) {
            // The waiting events are sorted, so the first one not yet due ends the search. With
            // origin_ 5 s and an event at 2 s, a call at 6 s stops here and one at 7 s queues it
            // stamped 7 s.
            if (origin_ + e.Timestamp > nowNanoseconds)
                return;
            e.Timestamp += origin_;
        }
        ++next_;
        Input::QueueEvent(e);
    }
}

} // namespace Engine
