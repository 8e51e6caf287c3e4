// Sonvare::Native::AudioCallback: what a mixer renders each block (the players), and its mixer links.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Sonvare::Native {

class Mixer;

// The largest block a callback is asked for; mixers split longer device blocks.
inline constexpr int MaxBlockFrames = 4096;

// What one render pass tells its callbacks.
struct RenderContext {
    // Mixer frame index of the block's first sample; frames count on across device changes.
    int64_t deviceFrame = 0;
    double deviceRate = 48000;
    int frames = 0;
    // The steady-clock instant (nanoseconds) at which the block's first frame reaches the speaker,
    // and the length of one frame on that clock; nanosPerFrame 0 while the device's clock has no
    // reading yet (nothing can be placed at an instant then).
    double firstFrameNanos = 0;
    double nanosPerFrame = 0;
};

// One audio callback of a mixer. Render runs on the audio thread and must not allocate, lock or do
// I/O. A callback may be added to several mixers but renders on one at a time: the first mixer whose
// audio thread claims it. Derived destructors call DetachFromMixers() first, so that no render pass
// runs while their members are being destroyed.
class AudioCallback {
public:
    AudioCallback() = default;
    virtual ~AudioCallback();
    AudioCallback(const AudioCallback&) = delete;
    AudioCallback& operator=(const AudioCallback&) = delete;

    // Adds this callback's output to left and right (context.frames samples each).
    virtual void Render(float* left, float* right, const RenderContext& context) = 0;

    // Audio thread: true when this mixer renders the callback (claiming it when nobody does).
    bool ClaimFor(const Mixer* mixer) {
        const Mixer* owner = renderer_.load(std::memory_order_acquire);
        if (owner == mixer)
            return true;
        if (owner != nullptr)
            return false;
        return renderer_.compare_exchange_strong(owner, mixer, std::memory_order_acq_rel);
    }

    // Removes the callback from every mixer holding it; waits for running render passes.
    void DetachFromMixers();

    // Control side: the mixer that renders the callback, else the first one holding it, else null.
    // The pointer is valid while LinkMutex() is held.
    Mixer* PrimaryMixer() const;
    // Guards the links between callbacks and mixers (control threads only).
    static std::mutex& LinkMutex();

private:
    friend class Mixer;
    std::atomic<const Mixer*> renderer_{nullptr};
    // Mixers holding this callback; guarded by LinkMutex().
    std::vector<Mixer*> mixers_;
};

} // namespace Sonvare::Native
