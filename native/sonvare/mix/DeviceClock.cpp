// The delay-locked loop behind the speaker clock and the reader's interpolation.
#include "native/sonvare/mix/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace Sonvare::Native {

namespace {
// Loop bandwidth: low enough to ignore wake-up jitter, high enough to follow a drifting device clock.
constexpr double BandwidthHz = 1.0;
} // namespace

int64_t DeviceClock::NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void DeviceClock::Start(double rate, int blockFrames, int64_t latencyFrames, ClockMode mode,
                        int64_t firstFrame) {
    // Runs while no render pass does, since it rewrites published_, which the audio thread
    // otherwise owns. Clearing locked_ makes the next Update take its timing afresh rather than
    // compare it with the previous device's pace.
    rate_ = rate;
    blockFrames_ = blockFrames;
    locked_ = false;
    lastFrames_ = 0;
    published_ = State{};
    published_.latencyFrames = mode == ClockMode::Virtual ? 0 : latencyFrames;
    // Frame numbers carry on from firstFrame instead of restarting at 0. A measured clock stays
    // unanchored here, so InstantOf returns false until the first cycle has been stored.
    published_.renderedFrames = firstFrame;
    published_.anchorFrame = firstFrame;
    published_.mode = mode;
    published_.running = true;
    if (mode == ClockMode::Virtual) {
        // The sample count is the clock: it starts now and runs at the nominal rate.
        published_.anchorNanos = static_cast<double>(NowNanos());
        published_.nanosPerFrame = 1e9 / rate;
        published_.anchored = true;
    }
    state_.Store(published_);
}

void DeviceClock::Stop(int64_t renderedFrames) {
    published_.running = false;
    published_.renderedFrames = renderedFrames;
    state_.Store(published_);
}

void DeviceClock::Update(int64_t frame, int frames, int64_t nowNanos) {
    if (published_.mode == ClockMode::Virtual)
        return;
    const double now = static_cast<double>(nowNanos);
    const double nominal = 1e9 * frames / rate_;
    // (Re)lock on the first cycle, on a new block size, or after a stall far off the prediction.
    if (!locked_ || frames != lastFrames_ || std::fabs(now - t1_) > RelockNanos(nominal)) {
        // For 480 frames at 48000 Hz, nominal is 1e7 ns, omega about 0.063, b_ about 0.089 and c_
        // about 0.0039. A cycle 1 ms late then shifts the next prediction by about 0.089 ms and
        // the period by about 0.004 ms.
        const double omega = 2 * std::numbers::pi * BandwidthHz * nominal * 1e-9;
        b_ = std::numbers::sqrt2 * omega;
        c_ = omega * omega;
        t0_ = now;
        period_ = nominal;
        t1_ = t0_ + period_;
        locked_ = true;
        lastFrames_ = frames;
    } else {
        const double error = now - t1_;
        // The anchor becomes the predicted time, not the measured one, which keeps jitter out of
        // the published line. t1_ must take the old period_ before the error corrects it.
        t0_ = t1_;
        t1_ += b_ * error + period_;
        period_ += c_ * error;
    }
    // Changes only the audio thread's copy. Rendered stores it later, so other threads receive the
    // new anchor together with the matching rendered end.
    published_.anchorFrame = frame;
    published_.anchorNanos = t0_;
    published_.nanosPerFrame = period_ / frames;
    published_.anchored = true;
}

void DeviceClock::Rendered(int64_t endFrame) {
    published_.renderedFrames = endFrame;
    state_.Store(published_);
}

bool DeviceClock::InstantOf(const State& s, double frame, double& nanos) {
    if (!s.anchored || s.nanosPerFrame <= 0)
        return false;
    // With 480 frames of latency at 48000 Hz, the anchor frame itself is heard 10 ms after
    // anchorNanos.
    nanos = s.anchorNanos +
            (frame - static_cast<double>(s.anchorFrame) + static_cast<double>(s.latencyFrames)) * s.nanosPerFrame;
    return true;
}

bool DeviceClock::InstantOfFrame(double frame, double& nanos) const { return InstantOf(state_.Load(), frame, nanos); }

bool DeviceClock::InstantOfFrameOnAudioThread(double frame, double& nanos, double& nanosPerFrame) const {
    nanosPerFrame = published_.nanosPerFrame;
    return InstantOf(published_, frame, nanos);
}

double DeviceClock::SpeakerFrame(int64_t nowNanos) const {
    const State s = state_.Load();
    const double rendered = static_cast<double>(s.renderedFrames);
    if (s.mode == ClockMode::Virtual || !s.running || !s.anchored)
        return rendered - static_cast<double>(s.latencyFrames);
    // The inverse of InstantOf, capped at the rendered end so that a late cycle can't push the
    // result past existing audio.
    const double frame = static_cast<double>(s.anchorFrame) +
                         (static_cast<double>(nowNanos) - s.anchorNanos) / s.nanosPerFrame -
                         static_cast<double>(s.latencyFrames);
    return std::min(frame, rendered);
}

} // namespace Sonvare::Native
