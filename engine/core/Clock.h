// Engine::Clock: the monotonic high-resolution clock shared by Time and input.
#pragma once

#include <cstdint>

namespace Engine {

// Nanoseconds on the engine clock. Real runs read std::chrono::steady_clock
// (relative to start-up); headless runs with a virtual clock read a value the
// frame loop advances by a fixed step, so timings in tests are exact. Input
// event stamps, Time's stopwatch and task delays all use this one clock.
//
// One time base with the audio library: libSonvare measures speaker time on
// std::chrono::steady_clock too (nanoseconds since its epoch), so an engine
// instant t is the steady instant ToSteadyNanoseconds(t). An input event's
// Timestamp and a NowNanoseconds() read are on this same base; the song time
// at an event is either asked of the player for the event's instant
// (Sonvare's JuceAudioSourcePlayer::TimeAt) or worked out from a song time
// read at instant r: songTime(r) − (r − event.Timestamp) × 1e-9 × rate.
// (On the virtual clock engine instants are not steady-clock instants.)
class Clock {
public:
    // Nanoseconds since start-up on the current clock; thread-safe.
    static std::int64_t NowNanoseconds();
    static double NowSeconds() { return static_cast<double>(NowNanoseconds()) * 1e-9; }

    // The steady-clock reading (nanoseconds since std::chrono::steady_clock's
    // epoch, as libSonvare reads it) of an engine instant, and back.
    static std::int64_t ToSteadyNanoseconds(std::int64_t engineNanoseconds);
    static std::int64_t FromSteadyNanoseconds(std::int64_t steadyNanoseconds);

    // Switches between the real and the virtual clock. Switching to virtual
    // starts it at the current reading.
    static void UseVirtualClock(bool useVirtual);
    static bool IsVirtual();
    // Moves the virtual clock forward; ignored on the real clock.
    static void AdvanceVirtual(std::int64_t nanoseconds);
    // Sets the virtual clock to an absolute reading (tests).
    static void SetVirtual(std::int64_t nanoseconds);
};

// Measures elapsed engine-clock time, like a stopwatch.
class Stopwatch {
public:
    Stopwatch() : start_(Clock::NowNanoseconds()) {}
    void Restart() { start_ = Clock::NowNanoseconds(); }
    std::int64_t ElapsedNanoseconds() const { return Clock::NowNanoseconds() - start_; }
    double ElapsedMilliseconds() const { return static_cast<double>(ElapsedNanoseconds()) * 1e-6; }
    double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) * 1e-9; }

private:
    std::int64_t start_;
};

} // namespace Engine
