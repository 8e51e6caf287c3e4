// Engine::X11InputStamper: a thread that notes, within a fraction of a millisecond, when each key and
// button event reaches the process from the X server, so events can carry their arrival time
// whatever the main thread is doing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

union SDL_Event;

namespace Engine {

// What an X event was, as both the raw device event and the window's core event report it.
enum class X11InputKind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp };

// The key or button X event behind an SDL event: what to look its arrival stamp up by.
struct X11InputOrigin {
    X11InputKind kind;
    unsigned detail;          // X keycode or button number
    unsigned long serverTime; // X server milliseconds
};

// Listens on an X connection of its own for XInput2 raw key and button events (sent for every
// device event, before the window's own copy) and stamps each with the engine clock the moment it
// is read, or with the end of the X server's millisecond of the event when the read came later
// (a local server's times are on the same monotonic clock). The window's event (taken later by SDL, with the
// same X keycode or button and the same X server time) then looks its stamp up. Raw events report input going
// to any window, so they are noted only while the game's window has focus, and a stamp no window event asked
// for is dropped after a second.
class X11InputStamper {
public:
    // Opens the connection and starts the thread; nullptr when there is no X display or no XInput 2.
    static std::unique_ptr<X11InputStamper> Start(const char* displayName = nullptr);
    ~X11InputStamper();
    X11InputStamper(const X11InputStamper&) = delete;
    X11InputStamper& operator=(const X11InputStamper&) = delete;

    // The X event an SDL_SYSWMEVENT carries, when it is a key or button event (SDL reports it just
    // before the key or button event it makes of it). Read it at once: SDL reuses the message.
    static std::optional<X11InputOrigin> OriginOf(const SDL_Event& sysWmEvent);

    // The stamp of an X event read at readStamp with X server time serverTime. A local X server
    // times events in milliseconds of CLOCK_MONOTONIC (our steady clock) truncated to 32 bits:
    // the event happened before the end of that millisecond, so a read that came later (a thread
    // not scheduled at once, a main thread busy with the frame) is brought back to it. Server
    // times that do not fit the steady clock (a remote server) leave the read time; so does the
    // virtual clock.
    static std::int64_t ArrivalStamp(std::int64_t readStamp, unsigned long serverTime);

    // Whether the game's window has focus; raw events are ignored while it has not.
    void SetFocused(bool focused) { focused_.store(focused, std::memory_order_relaxed); }
    // The engine-clock stamp of the raw event of this kind, keycode or button and X server time;
    // taken out, so each stamp serves one window event.
    std::optional<std::int64_t> Take(const X11InputOrigin& origin);
    // Raw events read so far (tests and the probe).
    std::uint64_t RawEventCount() const { return rawCount_.load(std::memory_order_relaxed); }

private:
    struct Stamp {
        X11InputKind kind;
        unsigned detail;
        unsigned long serverTime;
        std::int64_t stamp;
    };
    X11InputStamper() = default;
    void Run();
    void Note(X11InputKind kind, unsigned detail, unsigned long serverTime, std::int64_t stamp);

    void* display_ = nullptr; // Display*
    int opcode_ = 0;
    int wakeFd_[2] = {-1, -1};
    std::atomic<bool> focused_{true};
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> rawCount_{0};
    std::mutex mutex_;
    std::vector<Stamp> stamps_;
    std::thread thread_;
};

} // namespace Engine
