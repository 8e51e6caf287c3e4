// Engine::Application: the frame loop, its clock, and application-wide events.
#pragma once

#include "engine/core/Driver.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

// How the frame loop runs.
struct ApplicationOptions {
    // Use a virtual clock that advances by FixedFrameStep each frame, so runs
    // are deterministic (headless runs and tests).
    bool VirtualClock = false;
    double FixedFrameStep = 1.0 / 60.0;
    // Frames per second the loop aims for; -1 runs as fast as the driver allows
    // (real clock only).
    int TargetFrameRate = -1;
};

// The frame loop. Each frame runs these phases in order (see PlayerLoop.h):
//   1. Initialization: time advances (virtual step or measured real time)
//   2. Input: the driver pumps events, then input hooks apply them
//   3. FixedUpdate: Behaviour::FixedUpdate per whole fixed step accumulated
//   4. Update: pending Starts, every Behaviour::Update, then task continuations
//   5. LateUpdate: every Behaviour::LateUpdate, then late hooks
//   6. EndOfFrame: objects destroyed this frame are released, then resource release
//   7. Render: the driver draws and presents; then frame pacing waits
// An exception escaping any step is logged and the frame goes on.
class Application {
public:
    // Sets up the loop on the calling thread (which becomes the main thread).
    static void Initialize(const ApplicationOptions& options, std::unique_ptr<Driver> driver = nullptr);
    static bool IsInitialized();
    static Driver& GetDriver();
    static const ApplicationOptions& Options();

    // Runs one frame.
    static void Step();
    // Runs frames until Quit; returns the exit code.
    static int Run();
    // Runs n frames (stops early on Quit).
    static void RunFrames(int n);
    // Runs frames until the condition holds (checked after each frame) or
    // maxFrames ran; true when the condition held.
    static bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    // Asks the loop to stop after the current frame; Run returns exitCode.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool IsFocused();
    static bool IsPaused();
    // Reported by the driver (or tests): focus gained/lost, paused/resumed.
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);

    // (focused) / (paused) after behaviours were told.
    static Event<bool>& FocusChanged();
    static Event<bool>& PauseChanged();
    // Before the loop ends: behaviours get OnApplicationQuit first.
    static Event<>& Quitting();

    // Ends the run: fires Quitting once, stops the driver, destroys every
    // object and resets time. Safe to call twice; tests call it in teardown.
    static void Shutdown();
};

} // namespace Engine
