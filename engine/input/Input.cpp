// The input system: the event queue, per-frame application of events and the state game code reads.
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/ScriptedInputSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

namespace {

// A tap lasts at most this long and stays within TapRadius of where it began;
// a tap that begins within MultiTapDelay and TapRadius of the previous tap's
// end counts on from it.
constexpr std::int64_t TapMaxDuration = 500'000'000;
// Measured in event time, from the end of the previous tap to the next Began.
constexpr std::int64_t MultiTapDelay = 300'000'000;
constexpr float TapRadius = 40.0f;

// Room reserved up front so that ordinary frames never allocate.
constexpr std::size_t EventReserve = 256;
constexpr std::size_t TouchReserve = 32;

// Per-frame bookkeeping of one touch, parallel to the touch list.
struct TouchFrame {
    // Baseline for DeltaPosition, so several moves within one frame add up.
    Vector2 frameStartPosition;
    bool moved = false;
    // Began, Ended or Canceled was set this frame; moves do not change the phase.
    bool phaseFixed = false;
};

// An empty fn marks a listener removed during delivery; Deliver skips it and erases the entry once
// the outermost delivery ends.
struct Listener {
    InputListenerId id;
    std::shared_ptr<std::function<void(const InputEvent&)>> fn;
};

// What applying one event did.
enum class Applied { Yes, Dropped, Deferred };

// All state behind Input and InputSystem, held in one instance. Events pass from queue to due, are
// applied to the key, mouse and touch state, and end up in frameEvents. Those that must wait a
// frame go to deferred instead. The mutex guards queue alone, so everything else must stay on the
// main thread.
struct InputState {
    // Filled from any thread.
    std::mutex queueMutex;
    // Holds events in order of arrival, not of time; those stamped later than the current frame
    // stay here until they are due.
    std::vector<InputEvent> queue;

    // Main thread from here on.
    bool installed = false;
    std::vector<InputEvent> due;
    // Swapped with due after a sort, so both buffers keep their capacity.
    std::vector<InputEvent> sortScratch;
    struct SortKey {
        std::int64_t timestamp;
        std::uint32_t index;
    };
    std::vector<SortKey> sortKeys;
    std::vector<InputEvent> deferred;
    // Fingers with an event in deferred this frame; their later events must wait too.
    std::vector<int> deferredFingers;
    std::vector<InputEvent> frameEvents;

    // held lasts until the release, while down and up mark changes of the current frame only. A
    // key pressed and released within one frame has both down and up set and held clear.
    std::array<bool, KeyCodeCount> held{};
    std::array<bool, KeyCodeCount> down{};
    std::array<bool, KeyCodeCount> up{};
    // Equals the number of true entries in held, so AnyKey needs no scan. PressKey and ReleaseKey
    // keep the two in step.
    int heldCount = 0;
    bool anyDown = false;
    std::string inputString;

    Vector2 mousePosition;
    Vector2 scrollDelta;

    std::vector<Touch> touches;
    // Same length and order as touches; whatever adds or removes an entry in one must do so in the
    // other.
    std::vector<TouchFrame> touchFrames;
    std::vector<int> fingerScratch;
    // The finger that drives the simulated mouse, or -1 when none does.
    int primaryFinger = -1;
    std::int64_t lastTapEnd = 0;
    Vector2 lastTapPosition;
    // 0 means there is no tap to continue; the time and place of the last tap are read only when
    // this is above 0.
    int lastTapCount = 0;

    bool touchSupported = false;
    bool multiTouch = true;
    bool simulateMouse = true;
    bool focused = true;
    bool textInput = false;
    std::string composition;
    int compositionCursor = 0;

    std::vector<Listener> listeners;
    InputListenerId nextListenerId = 0;
    // Nesting depth of Deliver. While it is above 0, entries of listeners are emptied rather than
    // erased.
    int delivering = 0;
    bool listenersDirty = false;

    // Not owned: a source must outlive its attachment.
    std::vector<ScriptedInputSource*> sources;

    InputState() {
        queue.reserve(EventReserve);
        due.reserve(EventReserve);
        sortScratch.reserve(EventReserve);
        sortKeys.reserve(EventReserve);
        deferred.reserve(EventReserve);
        deferredFingers.reserve(TouchReserve);
        frameEvents.reserve(EventReserve);
        inputString.reserve(64);
        touches.reserve(TouchReserve);
        touchFrames.reserve(TouchReserve);
        fingerScratch.reserve(TouchReserve);
    }
};

InputState& State() {
    // Built on first use, with initialisation that is safe across threads, which matters because
    // QueueEvent may be the first caller from any thread.
    static InputState state;
    return state;
}

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

// Must hold before KeyIndex is used as an array index.
bool UsableKey(KeyCode key) { return IsKnownKeyCode(key); }

// Returns false for a key already held, so down marks only a real change from up to down. The key
// must be usable.
bool PressKey(InputState& s, KeyCode key) {
    const std::size_t i = KeyIndex(key);
    if (s.held[i])
        return false;
    s.held[i] = true;
    s.down[i] = true;
    s.anyDown = true;
    ++s.heldCount;
    return true;
}

bool ReleaseKey(InputState& s, KeyCode key) {
    const std::size_t i = KeyIndex(key);
    if (!s.held[i])
        return false;
    s.held[i] = false;
    s.up[i] = true;
    --s.heldCount;
    return true;
}

// Also finds a touch that ended this frame, since it stays in the list until the next BeginFrame.
int FindTouchIndex(const InputState& s, int fingerId) {
    for (std::size_t i = 0; i < s.touches.size(); ++i)
        if (s.touches[i].FingerId == fingerId)
            return static_cast<int>(i);
    return -1;
}

bool IsEnding(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

bool IsDeferredFinger(const InputState& s, int fingerId) {
    return std::find(s.deferredFingers.begin(), s.deferredFingers.end(), fingerId) != s.deferredFingers.end();
}

// Marking the finger along with storing the event makes ApplyTouch hold back whatever follows for
// it, so a Moved cannot overtake a waiting Ended.
Applied Defer(InputState& s, const InputEvent& e) {
    s.deferred.push_back(e);
    if (!IsDeferredFinger(s, e.FingerId))
        s.deferredFingers.push_back(e.FingerId);
    return Applied::Deferred;
}

void MoveTouch(Touch& t, TouchFrame& f, const InputEvent& e) {
    if (t.Position != e.Position) {
        f.moved = true;
        if (!f.phaseFixed)
            t.Phase = TouchPhase::Moved;
    }
    t.Position = e.Position;
    // Measured from the start of the frame, not from the last event: start 10, then moves to 14
    // and 17, gives 7.
    t.DeltaPosition = t.Position - f.frameStartPosition;
    t.Timestamp = e.Timestamp;
    t.Pressure = e.Pressure;
    t.Radius = e.Radius;
}

// Applies one touch event so that game code, which looks once per frame, sees each phase. When
// Began and Ended arrive together, Ended waits a frame. Two quick taps in one batch thus spread
// over four frames: Began, Ended, Began, Ended.
Applied ApplyTouch(InputState& s, const InputEvent& e) {
    // Keep a finger's events in order once one of them waits for the next frame.
    if (IsDeferredFinger(s, e.FingerId))
        return Defer(s, e);
    const int index = FindTouchIndex(s, e.FingerId);

    if (e.Phase == TouchPhase::Began) {
        if (index >= 0) {
            Touch& t = s.touches[static_cast<std::size_t>(index)];
            if (IsEnding(t.Phase))
                return Defer(s, e); // the finger's previous touch ends this frame
            // A repeated Began for a finger that is down: take it as a move.
            MoveTouch(t, s.touchFrames[static_cast<std::size_t>(index)], e);
            return Applied::Yes;
        }
        // A touch that ended this frame still counts as present here. Once a Began is dropped, the
        // finger's later events find no touch and are dropped as well.
        if (!s.multiTouch && !s.touches.empty())
            return Applied::Dropped;
        Touch t;
        t.FingerId = e.FingerId;
        t.Position = e.Position;
        t.StartPosition = e.Position;
        t.Phase = TouchPhase::Began;
        t.Timestamp = e.Timestamp;
        t.StartTimestamp = e.Timestamp;
        t.Pressure = e.Pressure;
        t.Radius = e.Radius;
        // Uses event stamps, so deferral does not disturb the count. After a single tap ending at
        // 1.0 s, a Began nearby at 1.2 s gets count 2; at 1.4 s it is past the 0.3 s limit and
        // gets 1.
        const bool continuesTap = s.lastTapCount > 0 && e.Timestamp - s.lastTapEnd <= MultiTapDelay &&
                                  Vector2::Distance(e.Position, s.lastTapPosition) <= TapRadius;
        t.TapCount = continuesTap ? s.lastTapCount + 1 : 1;
        s.touches.push_back(t);
        // The last value fixes the phase, so a move in the same frame updates the position but
        // leaves Began visible.
        s.touchFrames.push_back(TouchFrame{e.Position, false, true});
        // The first finger to go down becomes the mouse. The key state is set directly, so
        // listeners and FrameEvents see the touch event but no separate mouse event.
        if (s.simulateMouse && s.primaryFinger < 0) {
            s.primaryFinger = e.FingerId;
            s.mousePosition = e.Position;
            PressKey(s, KeyCode::Mouse0);
        }
        return Applied::Yes;
    }

    if (index < 0)
        return Applied::Dropped;
    Touch& t = s.touches[static_cast<std::size_t>(index)];
    TouchFrame& f = s.touchFrames[static_cast<std::size_t>(index)];
    const bool primary = e.FingerId == s.primaryFinger;

    if (IsEnding(e.Phase)) {
        if (IsEnding(t.Phase))
            return Applied::Dropped;
        if (t.Phase == TouchPhase::Began)
            return Defer(s, e); // Began keeps its frame
        // Must come before the phase is set, because a changed position would turn the phase into
        // Moved.
        MoveTouch(t, f, e);
        t.Phase = e.Phase;
        f.phaseFixed = true;
        // Compares only the start and end positions; the path between them does not matter. A
        // cancelled, long or distant touch sets the count to 0 and so breaks a tap series.
        const bool tap = e.Phase == TouchPhase::Ended && e.Timestamp - t.StartTimestamp <= TapMaxDuration &&
                         Vector2::Distance(t.Position, t.StartPosition) <= TapRadius;
        s.lastTapCount = tap ? t.TapCount : 0;
        s.lastTapEnd = e.Timestamp;
        s.lastTapPosition = t.Position;
        if (primary) {
            // Fingers still down do not take over the mouse; the next finger to begin does.
            s.primaryFinger = -1;
            s.mousePosition = t.Position;
            ReleaseKey(s, KeyCode::Mouse0);
        }
        return Applied::Yes;
    }

    // Moved, Stationary or an unknown phase: a position report.
    if (IsEnding(t.Phase))
        return Applied::Dropped;
    MoveTouch(t, f, e);
    if (primary)
        s.mousePosition = t.Position;
    return Applied::Yes;
}

// Records an applied event for FrameEvents, then calls the listeners in order of registration. A
// throwing listener is logged and the rest still run, which also guarantees that the depth counter
// is lowered again.
void Deliver(InputState& s, const InputEvent& e) {
    s.frameEvents.push_back(e);
    if (s.listeners.empty())
        return;
    ++s.delivering;
    // Listeners added meanwhile hear the next event; their functions stay
    // alive through the shared pointer even if the list changes.
    const std::size_t count = s.listeners.size();
    // The second bound covers a list that becomes shorter while a listener runs.
    for (std::size_t i = 0; i < count && i < s.listeners.size(); ++i) {
        auto fn = s.listeners[i].fn;
        if (!fn)
            continue;
        try {
            (*fn)(e);
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in an input event listener");
        }
    }
    // Only the outermost delivery may erase, since an outer loop still counts by index.
    if (--s.delivering == 0 && s.listenersDirty) {
        std::erase_if(s.listeners, [](const Listener& l) { return !l.fn; });
        s.listenersDirty = false;
    }
}

Applied Apply(InputState& s, InputEvent& e);

// Releases everything held and cancels touches when focus goes.
void ReleaseAll(InputState& s, std::int64_t timestamp) {
    // Each release goes through Apply and Deliver as an ordinary event, so listeners learn of it
    // just as they would of a real one.
    for (int k = 0; k < KeyCodeCount; ++k) {
        if (!s.held[static_cast<std::size_t>(k)])
            continue;
        const auto key = static_cast<KeyCode>(k);
        if (key == KeyCode::Mouse0 && s.primaryFinger >= 0)
            continue; // held by the simulated mouse: released with its touch below
        const int button = MouseButtonOf(key);
        InputEvent up = button >= 0 ? InputEvent::MouseButton(button, false, s.mousePosition, timestamp)
                                    : InputEvent::KeyUp(key, timestamp);
        if (Apply(s, up) == Applied::Yes)
            Deliver(s, up);
    }
    // The ids are copied first because applying and delivering the cancels works on the touch list
    // itself.
    s.fingerScratch.clear();
    for (const Touch& t : s.touches)
        if (!IsEnding(t.Phase))
            s.fingerScratch.push_back(t.FingerId);
    for (int finger : s.fingerScratch) {
        const Touch* t = Input::FindTouch(finger);
        InputEvent cancel = InputEvent::MakeTouch(finger, TouchPhase::Canceled, t->Position, timestamp,
                                                  t->Pressure, t->Radius);
        // A touch that began this frame is not cancelled yet: Apply defers the cancel, and the
        // next frame applies and delivers it.
        if (Apply(s, cancel) == Applied::Yes)
            Deliver(s, cancel);
    }
}

// Changes the state for one event and tells the caller whether to deliver it. It may fill in
// fields of the event (Repeat, or Key for a mouse button), which is why the event is not const and
// why delivery comes afterwards.
Applied Apply(InputState& s, InputEvent& e) {
    switch (e.Type) {
    case InputEventType::KeyDown: {
        if (!UsableKey(e.Key))
            return Applied::Dropped;
        // A repeat leaves down unset, so GetKeyDown fires once per press, yet the event is still
        // delivered.
        if (e.Repeat || s.held[KeyIndex(e.Key)]) {
            e.Repeat = true; // a second press of a held key is an auto-repeat
        } else {
            PressKey(s, e.Key);
        }
        // Runs for repeats too, so holding Backspace adds one '\b' per repeat, in order with the
        // text typed around it.
        if (e.Key == KeyCode::Backspace)
            s.inputString.push_back('\b');
        else if (e.Key == KeyCode::Return || e.Key == KeyCode::KeypadEnter)
            s.inputString.push_back('\n');
        return Applied::Yes;
    }
    case InputEventType::KeyUp:
        if (!UsableKey(e.Key))
            return Applied::Dropped;
        // Releasing a key that is not held changes nothing and is not delivered.
        return ReleaseKey(s, e.Key) ? Applied::Yes : Applied::Dropped;
    case InputEventType::Text:
        s.inputString.append(e.Text());
        return Applied::Yes;
    case InputEventType::MouseMove:
        s.mousePosition = e.Position;
        return Applied::Yes;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
        const KeyCode key = MouseButtonKey(e.Button);
        if (key == KeyCode::None)
            return Applied::Dropped;
        e.Key = key;
        // Taken over even when the button state does not change and the event is dropped.
        s.mousePosition = e.Position;
        const bool changed =
            e.Type == InputEventType::MouseButtonDown ? PressKey(s, key) : ReleaseKey(s, key);
        return changed ? Applied::Yes : Applied::Dropped;
    }
    case InputEventType::MouseWheel:
        // Several wheel events in a frame add up; BeginFrame sets the sum back to zero.
        s.scrollDelta += e.Delta;
        return Applied::Yes;
    case InputEventType::Touch:
        return ApplyTouch(s, e);
    case InputEventType::Focus:
        if (e.Focused == s.focused)
            return Applied::Dropped;
        s.focused = e.Focused;
        return Applied::Yes;
    }
    return Applied::Dropped;
}

// Clears what lasts a single frame and leaves held keys, the mouse position and the deferred
// events in place. Emptying deferredFingers is what lets TakeDue's deferred events be tried again;
// otherwise ApplyTouch would put them off forever.
void BeginFrame(InputState& s) {
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    s.inputString.clear();
    s.scrollDelta = {};
    s.frameEvents.clear();
    s.deferredFingers.clear();

    // Touches that ended last frame go; the rest start the frame unmoved
    // (Stationary until a move arrives).
    std::size_t keep = 0;
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        if (IsEnding(s.touches[i].Phase))
            continue;
        // keep never exceeds i, so packing in place does not overwrite a touch that is still to be
        // read.
        s.touches[keep] = s.touches[i];
        s.touches[keep].Phase = TouchPhase::Stationary;
        s.touches[keep].DeltaPosition = {};
        s.touchFrames[keep] = TouchFrame{s.touches[i].Position, false, false};
        ++keep;
    }
    s.touches.resize(keep);
    s.touchFrames.resize(keep);
}

// Moves the events due by now (deferred ones first) into s.due, in timestamp order.
void TakeDue(InputState& s, std::int64_t now) {
    s.due.clear();
    // Leaves deferred empty, so events put off during this frame collect there for the next one.
    s.due.swap(s.deferred);
    {
        // Held only while the queue is split, not while events are applied, so listeners can call
        // QueueEvent without a deadlock.
        std::lock_guard lock(s.queueMutex);
        std::size_t keep = 0;
        for (std::size_t i = 0; i < s.queue.size(); ++i) {
            if (s.queue[i].Timestamp <= now)
                s.due.push_back(s.queue[i]);
            else
                s.queue[keep++] = s.queue[i];
        }
        s.queue.resize(keep);
    }
    const auto byTime = [](const InputEvent& a, const InputEvent& b) { return a.Timestamp < b.Timestamp; };
    // Events mostly needing no reordering skip the copy.
    if (std::is_sorted(s.due.begin(), s.due.end(), byTime))
        return;
    // Stable order by timestamp: equal stamps keep their queue order.
    s.sortKeys.clear();
    for (std::size_t i = 0; i < s.due.size(); ++i)
        s.sortKeys.push_back({s.due[i].Timestamp, static_cast<std::uint32_t>(i)});
    // Deferred events come first in due, so the index also puts them ahead of new ones with the
    // same stamp.
    std::sort(s.sortKeys.begin(), s.sortKeys.end(), [](const auto& a, const auto& b) {
        return a.timestamp != b.timestamp ? a.timestamp < b.timestamp : a.index < b.index;
    });
    s.sortScratch.clear();
    for (const auto& k : s.sortKeys)
        s.sortScratch.push_back(s.due[k.index]);
    s.due.swap(s.sortScratch);
}

} // namespace

bool Input::GetKey(KeyCode key) { return UsableKey(key) && State().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return UsableKey(key) && State().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return UsableKey(key) && State().up[KeyIndex(key)]; }
bool Input::AnyKey() { return State().heldCount > 0; }
bool Input::AnyKeyDown() { return State().anyDown; }
// The view points into the live buffer, which the next BeginFrame clears; copy it to keep it
// longer.
std::string_view Input::InputString() { return State().inputString; }

Vector3 Input::MousePosition() { return Vector3(State().mousePosition); }
bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }
Vector2 Input::MouseScrollDelta() { return State().scrollDelta; }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

// The reference points into the touch list and does not survive a change to it. Touches that ended
// this frame are counted in the index range.
const Touch& Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw InputError(fmt::format("touch index {} is out of range ({} touches)", index, touches.size()));
    return touches[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches() { return State().touches; }

const Touch* Input::FindTouch(int fingerId) {
    const int i = FindTouchIndex(State(), fingerId);
    return i >= 0 ? &State().touches[static_cast<std::size_t>(i)] : nullptr;
}

bool Input::TouchSupported() { return State().touchSupported; }
// Only a reported flag: touch events are applied whatever its value.
void Input::SetTouchSupported(bool supported) { State().touchSupported = supported; }
bool Input::MultiTouchEnabled() { return State().multiTouch; }
// Turning it off does not end touches already down; it only keeps new ones from starting beside
// them.
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool Input::SimulateMouseWithTouches() { return State().simulateMouse; }
// Switching off during a touch leaves the primary finger in charge, so Mouse0 is still released
// when that finger lifts.
void Input::SetSimulateMouseWithTouches(bool simulate) { State().simulateMouse = simulate; }

bool Input::TextInputEnabled() { return State().textInput; }
void Input::SetTextInputEnabled(bool enabled) {
    auto& s = State();
    s.textInput = enabled;
    if (!enabled)
        SetComposition({}, 0);
}
std::string_view Input::CompositionString() { return State().composition; }
int Input::CompositionCursor() { return State().compositionCursor; }
void Input::SetComposition(std::string_view utf8, int cursor) {
    auto& s = State();
    s.composition.assign(utf8);
    // An empty composition forces the cursor to 0; otherwise only negative values are corrected.
    s.compositionCursor = s.composition.empty() ? 0 : std::max(0, cursor);
}

// May be called from any thread. The event waits for the first frame whose clock reading has
// reached its stamp, so a future stamp delays it.
void Input::QueueEvent(const InputEvent& event) {
    auto& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(event);
    if (event.Timestamp == InputEvent::Unstamped)
        s.queue.back().Timestamp = Clock::NowNanoseconds();
}

void Input::QueueText(std::string_view utf8, std::int64_t timestamp) {
    // Stamped once, so all pieces share one time and the sort keeps them in text order.
    if (timestamp == InputEvent::Unstamped)
        timestamp = Clock::NowNanoseconds();
    // Each pass cuts one event's worth from the front, as measured by TextLength, so a long text
    // becomes several events.
    while (!utf8.empty()) {
        const InputEvent e = InputEvent::MakeText(utf8, timestamp);
        if (e.TextLength == 0)
            return; // not UTF-8: a lone run of continuation bytes
        utf8.remove_prefix(e.TextLength);
        QueueEvent(e);
    }
}

std::span<const InputEvent> Input::FrameEvents() { return State().frameEvents; }

InputListenerId Input::AddEventListener(std::function<void(const InputEvent&)> listener) {
    auto& s = State();
    // Ids start at 1 and are not reused after a Reset, so an old id cannot remove a newer
    // listener.
    const InputListenerId id = ++s.nextListenerId;
    s.listeners.push_back(
        Listener{id, std::make_shared<std::function<void(const InputEvent&)>>(std::move(listener))});
    return id;
}

void Input::RemoveEventListener(InputListenerId id) {
    auto& s = State();
    for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it) {
        if (it->id != id)
            continue;
        // Erasing here would shift the entries under Deliver's index loop and make it skip one. An
        // unknown id falls through without effect.
        if (s.delivering > 0) {
            it->fn.reset();
            s.listenersDirty = true;
        } else {
            s.listeners.erase(it);
        }
        return;
    }
}

// Safe to repeat: the flag keeps the hook and subscriptions from being added twice. Reset leaves
// the flag set, so they stay in place.
void InputSystem::Install() {
    auto& s = State();
    if (s.installed)
        return;
    s.installed = true;
    PlayerLoop::AddHook(FramePhase::Input, HookOrder, [] { RunFrame(); });
    // Focus changes go through the queue, so they take their place in time among the key and touch
    // events.
    Application::FocusChanged().Subscribe(
        [](bool focused) { Input::QueueEvent(InputEvent::Focus(focused)); });
    Application::Quitting().Subscribe([] { Reset(); });
}

bool InputSystem::IsInstalled() { return State().installed; }

// Drops all input and returns the settings to their defaults without delivering any releases.
// Listeners and sources are removed as well and must be added again.
void InputSystem::Reset() {
    auto& s = State();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.clear();
    }
    s.due.clear();
    s.deferred.clear();
    s.deferredFingers.clear();
    s.frameEvents.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.heldCount = 0;
    s.anyDown = false;
    s.inputString.clear();
    s.mousePosition = {};
    s.scrollDelta = {};
    s.touches.clear();
    s.touchFrames.clear();
    s.primaryFinger = -1;
    // Enough to forget the last tap, as its time and position are not read while this is 0.
    s.lastTapCount = 0;
    s.touchSupported = false;
    s.multiTouch = true;
    s.simulateMouse = true;
    s.focused = true;
    s.textInput = false;
    s.composition.clear();
    s.compositionCursor = 0;
    if (s.delivering > 0) {
        for (auto& l : s.listeners)
            l.fn.reset();
        s.listenersDirty = true;
    } else {
        s.listeners.clear();
    }
    for (ScriptedInputSource* source : s.sources)
        source->attached_ = false;
    s.sources.clear();
}

// One frame of input. The steps depend on their order: BeginFrame clears the old changes, sources
// add their events, TakeDue collects everything up to the same now, and each event is applied
// before it is delivered. A listener therefore sees the state just after its event, not that of
// the whole frame.
void InputSystem::RunFrame() {
    auto& s = State();
    BeginFrame(s);
    const std::int64_t now = Clock::NowNanoseconds();
    for (std::size_t i = 0; i < s.sources.size(); ++i)
        s.sources[i]->QueueDue(now);
    TakeDue(s, now);
    // Index loop: listeners may queue events (applied next frame) but never
    // touch s.due.
    for (std::size_t i = 0; i < s.due.size(); ++i) {
        InputEvent& e = s.due[i];
        if (Apply(s, e) != Applied::Yes)
            continue;
        Deliver(s, e);
        // Runs after the Focus event is delivered, so listeners hear of the loss first and then of
        // the releases, all with the same stamp.
        if (e.Type == InputEventType::Focus && !e.Focused)
            ReleaseAll(s, e.Timestamp);
    }
    s.due.clear();
}

// Keeps only the address; the source must be detached, or dropped by Reset, before it is
// destroyed.
void InputSystem::AttachSource(ScriptedInputSource& source) {
    State().sources.push_back(&source);
    source.attached_ = true;
}

void InputSystem::DetachSource(ScriptedInputSource& source) {
    std::erase(State().sources, &source);
    source.attached_ = false;
}

} // namespace Engine
