// The XInput2 raw-event thread that stamps key and button arrivals.
#include "engine/render/sdl/X11InputStamper.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace Engine {

namespace {
// A stamp no window event took within this long is dropped.
constexpr std::int64_t StampLifetime = 1'000'000'000;
// Note evicts the oldest entry once this many stamps are waiting, and Start reserves the same
// amount, so the vector does not reallocate while events arrive.
constexpr std::size_t StampCapacity = 1024;

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

std::int64_t X11InputStamper::ArrivalStamp(std::int64_t readStamp, unsigned long serverTime) {
    if (Clock::IsVirtual())
        return readStamp;
    // Server times are compared on the steady clock, so the engine stamp is converted first and
    // any corrected value is converted back.
    const std::int64_t readSteady = Clock::ToSteadyNanoseconds(readStamp);
    const std::int64_t readMs = readSteady / 1'000'000;
    // The subtraction is cut to 32 bits so that the server counter's wrap cancels out: a read at
    // 4294967298 ms against server time 4294967295 gives 3. A server time ahead of the read wraps
    // to a huge number, which the next test rejects.
    const auto behind = static_cast<std::uint32_t>(static_cast<std::uint64_t>(readMs) - serverTime);
    if (behind > 1000)
        return readStamp;
    // With a read at 5003.4 ms and server time 5001, behind is 2 and latest is 5002 ms, so 5002 ms
    // is returned. With server time 5003, latest is 5004 ms and the read time stands.
    const std::int64_t latest = (readMs - behind + 1) * 1'000'000;
    return readSteady > latest ? Clock::FromSteadyNanoseconds(latest) : readStamp;
}

std::unique_ptr<X11InputStamper> X11InputStamper::Start(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XISetMask(mask, XI_RawButtonPress);
    XISetMask(mask, XI_RawButtonRelease);
    // Master devices only: selecting all devices would also report each press for the physical
    // device behind the master.
    XIEventMask eventMask{XIAllMasterDevices, static_cast<int>(sizeof(mask)), mask};
    // The X server delivers raw events to root windows only, so the selection is made there and
    // not on the game's window.
    XISelectEvents(display, DefaultRootWindow(display), &eventMask, 1);
    XFlush(display);

    std::unique_ptr<X11InputStamper> stamper(new X11InputStamper());
    stamper->display_ = display;
    stamper->opcode_ = opcode;
    if (pipe2(stamper->wakeFd_, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display);
        // The destructor runs as stamper goes out of scope here; the cleared pointer keeps it from
        // closing the display a second time.
        stamper->display_ = nullptr;
        return nullptr;
    }
    stamper->stamps_.reserve(StampCapacity);
    // The thread starts last because Run reads display_, opcode_ and wakeFd_ without a lock. The
    // raw pointer stays valid because the destructor joins the thread before any member goes away.
    stamper->thread_ = std::thread([s = stamper.get()] { s->Run(); });
    return stamper;
}

X11InputStamper::~X11InputStamper() {
    // The flag is set before the byte is written, so a thread woken by the pipe finds it set. The
    // descriptors and the display are closed only after the join, since Run uses them until it
    // returns.
    stop_.store(true);
    if (wakeFd_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(wakeFd_[1], &byte, 1);
    }
    if (thread_.joinable())
        thread_.join();
    for (int fd : wakeFd_)
        if (fd >= 0)
            close(fd);
    if (display_)
        XCloseDisplay(AsDisplay(display_));
}

void X11InputStamper::Run() {
    Display* display = AsDisplay(display_);
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
    while (!stop_.load()) {
        // XPending is asked first because Xlib may already hold events in its own queue, which
        // poll on the socket would not show. The 250 ms timeout bounds the wait between checks of
        // stop_ even when no wake byte arrives.
        if (XPending(display) == 0 && poll(fds, 2, 250) <= 0)
            continue;
        if (stop_.load())
            break;
        // The moment the batch was read is the moment its events arrived.
        const std::int64_t stamp = Clock::NowNanoseconds();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            // Cookie data exists only after XGetEventData succeeds, so the continue owes no
            // XFreeEventData; events that get past this test are freed at the end of the loop
            // body.
            if (cookie.type != GenericEvent || cookie.extension != opcode_ ||
                !XGetEventData(display, &cookie))
                continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            rawCount_.fetch_add(1, std::memory_order_relaxed);
            if (focused_.load(std::memory_order_relaxed)) {
                const std::int64_t arrived = ArrivalStamp(stamp, raw->time);
                switch (raw->evtype) {
                case XI_RawKeyPress:
                    Note(X11InputKind::KeyDown, raw->detail, raw->time, arrived);
                    break;
                case XI_RawKeyRelease:
                    Note(X11InputKind::KeyUp, raw->detail, raw->time, arrived);
                    break;
                case XI_RawButtonPress:
                    Note(X11InputKind::ButtonDown, raw->detail, raw->time, arrived);
                    break;
                case XI_RawButtonRelease:
                    Note(X11InputKind::ButtonUp, raw->detail, raw->time, arrived);
                    break;
                default:
                    break;
                }
            }
            XFreeEventData(display, &cookie);
        }
    }
}

void X11InputStamper::Note(X11InputKind kind, unsigned detail, unsigned long serverTime, std::int64_t stamp) {
    std::lock_guard lock(mutex_);
    // Age is measured against the new event's stamp, so old entries leave only when another event
    // is noted.
    std::erase_if(stamps_, [&](const Stamp& s) { return stamp - s.stamp > StampLifetime; });
    if (stamps_.size() >= StampCapacity)
        stamps_.erase(stamps_.begin());
    stamps_.push_back({kind, detail, serverTime, stamp});
}

std::optional<X11InputOrigin> X11InputStamper::OriginOf(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    // The fields are copied out of SDL's message into the result, so the origin stays usable after
    // SDL reuses that message.
    const XEvent& x = e.syswm.msg->msg.x11.event;
    switch (x.type) {
    case KeyPress:
        return X11InputOrigin{X11InputKind::KeyDown, x.xkey.keycode, x.xkey.time};
    case KeyRelease:
        return X11InputOrigin{X11InputKind::KeyUp, x.xkey.keycode, x.xkey.time};
    case ButtonPress:
        return X11InputOrigin{X11InputKind::ButtonDown, x.xbutton.button, x.xbutton.time};
    case ButtonRelease:
        return X11InputOrigin{X11InputKind::ButtonUp, x.xbutton.button, x.xbutton.time};
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> X11InputStamper::Take(const X11InputOrigin& origin) {
    std::lock_guard lock(mutex_);
    // All three fields must match, as a key pressed twice leaves entries that differ only in
    // server time. Nothing is returned when the thread has not read the raw event yet, or when it
    // was ignored without focus, expired or evicted.
    const auto it = std::find_if(stamps_.begin(), stamps_.end(), [&](const Stamp& s) {
        return s.kind == origin.kind && s.detail == origin.detail && s.serverTime == origin.serverTime;
    });
    if (it == stamps_.end())
        return std::nullopt;
    const std::int64_t stamp = it->stamp;
    stamps_.erase(it);
    return stamp;
}

} // namespace Engine
