// Engine::Driver: the platform back end of the frame loop (window, events, drawing).
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// What the frame loop needs from a platform back end. The headless driver
// does nothing; the SDL driver of the render library opens a window, feeds
// input and draws.
class Driver {
public:
    virtual ~Driver() = default;
    virtual std::string_view Name() const = 0;
    // True when nothing is shown (no window, no GL).
    virtual bool IsHeadless() const = 0;
    // Called once before the first frame and after the last.
    virtual void Start() {}
    virtual void Stop() {}
    // Pumps the platform's events into the input system (Input phase).
    virtual void PumpEvents() {}
    // Draws and presents the frame (Render phase).
    virtual void Render() {}
    // Whether the driver itself paces frames (vertical sync); the frame loop
    // then sleeps only when a target frame rate asks for slower frames.
    virtual bool PacesFrames() const { return false; }
    // Waits until the engine clock reaches deadlineNanos (frame pacing). The default sleeps in
    // steps of at most a millisecond and yields for the last one; a windowed driver takes input
    // events while it waits, so that they are stamped close to their arrival.
    virtual void WaitUntil(std::int64_t deadlineNanos);
};

// The driver of headless runs.
class HeadlessDriver final : public Driver {
public:
    std::string_view Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
};

} // namespace Engine
