// Engine::Time: frame times, time scale and frame count of the frame loop.
#pragma once

#include <cstdint>

namespace Engine {

// Per-frame timing, updated by the frame loop at the start of each frame.
// Values are single precision as game code reads them; RealtimeSinceStartup
// and the Double forms keep double precision for long sessions.
class Time {
public:
    // Frames started since start-up; the first frame is 1.
    static std::int64_t FrameCount();
    // Scaled seconds of this frame: unscaled delta (capped by MaximumDeltaTime) × TimeScale.
    static float DeltaTime();
    // Real seconds of this frame, uncapped.
    static float UnscaledDeltaTime();
    // Scaled seconds since start-up at the start of this frame.
    static float TimeSinceStartup();
    static double TimeAsDouble();
    // Unscaled seconds since start-up at the start of this frame.
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    // Real seconds since start-up now (reads the engine clock).
    static double RealtimeSinceStartup();

    static float TimeScale();
    static void SetTimeScale(float scale);
    // Largest scaled frame time; default 1/3 s.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Step of fixed updates; default 0.02 s.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // True while fixed updates run.
    static bool InFixedTimeStep();

    // Called by the frame loop: starts a frame whose real length is unscaledDelta.
    static void BeginFrame(double unscaledDelta);
    static void SetInFixedTimeStep(bool inFixed);
    // Back to start-up values (tests).
    static void Reset();
};

} // namespace Engine
