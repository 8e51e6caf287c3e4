// Sonvare::Native::DeviceClock: which mixer frame is at the speaker now, from the audio cycles' timing.
#pragma once

#include "native/sonvare/core/SeqLock.h"

#include <algorithm>
#include <cstdint>

namespace Sonvare::Native {

// How a device's time relates to the steady clock.
enum class ClockMode : uint8_t {
    // Callbacks come at the device's pace; their entry times are filtered by a delay-locked loop.
    Measured,
    // Nothing plays in real time: the frames rendered so far are the frames heard (manual Null device).
    Virtual,
};

// The speaker clock of one mixer. The audio thread feeds it one reading per device cycle (the mixer
// frame of the block and the steady-clock time it was asked for); readers on any thread map a
// steady-clock time to the mixer frame at the speaker. A second-order delay-locked loop (1 Hz
// bandwidth) smooths the scheduling jitter of callbacks, so that interpolated song times stay within a
// fraction of a millisecond of the device's sample clock; the device latency (frames between a
// block's rendering and its first sample reaching the speaker) is subtracted.
class DeviceClock {
public:
    // Control side, while no render pass runs: a device starts (or stops: running false).
    void Start(double rate, int blockFrames, int64_t latencyFrames, ClockMode mode, int64_t firstFrame);
    void Stop(int64_t renderedFrames);

    // Audio thread: a cycle asks for frames starting at mixer frame frame, at steady time nowNanos.
    void Update(int64_t frame, int frames, int64_t nowNanos);
    // Audio thread: the cycle is rendered up to endFrame.
    void Rendered(int64_t endFrame);

    // The (fractional) mixer frame at the speaker at steady time nowNanos; never beyond what was
    // rendered; frozen at the rendered end while the device is stopped.
    double SpeakerFrame(int64_t nowNanos) const;
    // The steady time at which mixer frame frame is (or will be) at the speaker, extrapolated from
    // the latest reading; none (false) before the first reading. The manual device's clock is its
    // sample count: frame firstFrame at the instant the device started, one frame per 1/rate.
    bool InstantOfFrame(double frame, double& nanos) const;
    // The same on the audio thread, from the reading its own cycle just made.
    bool InstantOfFrameOnAudioThread(double frame, double& nanos, double& nanosPerFrame) const;
    int64_t LatencyFrames() const { return state_.Load().latencyFrames; }
    bool IsRunning() const { return state_.Load().running; }
    bool IsVirtual() const { return state_.Load().mode == ClockMode::Virtual; }

    // The steady clock in nanoseconds.
    static int64_t NowNanos();
    // How far off its prediction a cycle of blockNanos may come before the loop locks again from
    // that cycle (a stall or a restarted pace, not jitter).
    static double RelockNanos(double blockNanos) { return std::max(8 * blockNanos, 50e6); }

private:
    struct State {
        int64_t anchorFrame = 0;
        double anchorNanos = 0;
        double nanosPerFrame = 0;
        int64_t latencyFrames = 0;
        int64_t renderedFrames = 0;
        ClockMode mode = ClockMode::Measured;
        bool running = false;
        bool anchored = false;
    };
    SeqLock<State> state_;
    static bool InstantOf(const State& s, double frame, double& nanos);

    // The loop's state, audio thread only.
    double rate_ = 48000;
    int blockFrames_ = 256;
    bool locked_ = false;
    double t0_ = 0;
    double t1_ = 0;
    double period_ = 0;
    double b_ = 0;
    double c_ = 0;
    int lastFrames_ = 0;
    State published_;
};

} // namespace Sonvare::Native
