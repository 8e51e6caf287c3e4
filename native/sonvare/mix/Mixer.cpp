// The callback list's read-copy-update, the render pass and the callback links.
#include "native/sonvare/mix/Mixer.h"

#include "native/sonvare/core/Boundary.h"

#include <algorithm>

namespace Sonvare::Native {

AudioCallback::~AudioCallback() {
    DetachFromMixers();
}

std::mutex& AudioCallback::LinkMutex() {
    static std::mutex mutex;
    return mutex;
}

void AudioCallback::DetachFromMixers() {
    // Works on a copy because Remove takes LinkMutex itself and edits mixers_; holding the lock
    // across the loop would deadlock.
    std::vector<Mixer*> mixers;
    {
        std::lock_guard lock(LinkMutex());
        mixers = mixers_;
    }
    for (Mixer* mixer : mixers)
        mixer->Remove(this);
}

// The caller holds LinkMutex. Prefers the mixer that has claimed the callback, provided it is
// still linked, then the first one linked. The claimed pointer is only compared, never followed.
Mixer* AudioCallback::PrimaryMixer() const {
    const Mixer* renderer = renderer_.load(std::memory_order_acquire);
    for (Mixer* mixer : mixers_)
        if (mixer == renderer)
            return mixer;
    return mixers_.empty() ? nullptr : mixers_.front();
}

Mixer::Mixer() : list_(new CallbackList()), slot_(RenderEpoch::Acquire()) {
    if (slot_ == nullptr) {
        // The destructor doesn't run for a constructor that fails, so the list is freed here.
        delete list_.load();
        Fail(SONVARE_E_LIMIT_EXCEEDED, "too many device managers at once");
    }
}

Mixer::~Mixer() {
    std::vector<AudioCallback*> items;
    {
        std::lock_guard lock(control_);
        // Copied so that control_ is free again when Remove locks it for each callback.
        items = list_.load()->items;
    }
    for (AudioCallback* callback : items)
        Remove(callback);
    RenderEpoch::Release(slot_);
    delete list_.load();
}

// The caller holds control_. The order is swap, wait, delete: a render pass may still be walking
// the previous list until Synchronize returns.
void Mixer::Publish(std::vector<AudioCallback*> items) {
    auto* next = new CallbackList{std::move(items)};
    CallbackList* previous = list_.exchange(next, std::memory_order_seq_cst);
    RenderEpoch::Synchronize();
    delete previous;
}

void Mixer::Add(AudioCallback* callback) {
    std::lock_guard lock(control_);
    const auto& items = list_.load()->items;
    if (std::find(items.begin(), items.end(), callback) != items.end())
        return;
    {
        // Locks nest as control_ first, then LinkMutex, here and in Remove. Reversing them in one
        // place could deadlock.
        std::lock_guard links(AudioCallback::LinkMutex());
        callback->mixers_.push_back(this);
    }
    // A published list is never edited in place, since the audio thread may be reading it; the
    // change goes into a copy.
    auto next = items;
    next.push_back(callback);
    Publish(std::move(next));
}

void Mixer::Remove(AudioCallback* callback) {
    std::lock_guard lock(control_);
    const auto& items = list_.load()->items;
    if (std::find(items.begin(), items.end(), callback) == items.end())
        return;
    std::vector<AudioCallback*> next;
    next.reserve(items.size());
    for (AudioCallback* item : items)
        if (item != callback)
            next.push_back(item);
    Publish(std::move(next));
    // No render pass of this mixer uses the callback any more; another mixer may now claim it.
    const Mixer* self = this;
    // Clears the claim only if this mixer holds it. A failed exchange overwrites its expected
    // value, hence the local self.
    callback->renderer_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    std::lock_guard links(AudioCallback::LinkMutex());
    auto& mixers = callback->mixers_;
    mixers.erase(std::remove(mixers.begin(), mixers.end(), this), mixers.end());
}

bool Mixer::Contains(AudioCallback* callback) const {
    std::lock_guard lock(control_);
    const auto& items = list_.load()->items;
    return std::find(items.begin(), items.end(), callback) != items.end();
}

void Mixer::DeviceStarted(double rate, int blockFrames, int64_t latencyFrames, ClockMode mode) {
    rate_.store(rate, std::memory_order_release);
    cycles_.store(0, std::memory_order_release);
    // frame_ belongs to the audio thread and may be read here only because no render runs. It
    // isn't reset, unlike the cycle count.
    clock_.Start(rate, blockFrames, latencyFrames, mode, frame_);
    running_.store(true, std::memory_order_release);
}

void Mixer::DeviceStopped() {
    running_.store(false, std::memory_order_release);
    clock_.Stop(frame_);
}

void Mixer::Render(float* out, int frames, int64_t nowNanos) {
    // Entered before the list is loaded and left after its last use, so that Publish can wait for
    // this pass before deleting the list.
    slot_->Enter();
    const CallbackList* list = list_.load(std::memory_order_seq_cst);
    const double rate = rate_.load(std::memory_order_relaxed);
    // Once per device cycle, not per block: the loop measures the spacing of whole cycles.
    clock_.Update(frame_, frames, nowNanos);
    int done = 0;
    while (done < frames) {
        // Splits the cycle to fit the mix buffers. If MaxBlockFrames were 256, 600 frames would
        // render as 256, 256 and 88.
        const int n = std::min(frames - done, MaxBlockFrames);
        std::fill_n(left_.data(), n, 0.0f);
        std::fill_n(right_.data(), n, 0.0f);
        RenderContext context{frame_ + done, rate, n};
        if (!clock_.InstantOfFrameOnAudioThread(static_cast<double>(frame_ + done), context.firstFrameNanos,
                                                 context.nanosPerFrame))
            context.nanosPerFrame = 0;
        for (AudioCallback* callback : list->items)
            if (callback->ClaimFor(this))
                callback->Render(left_.data(), right_.data(), context);
        // With a null out the callbacks still render and frames still count; only the copy is
        // skipped.
        if (out != nullptr) {
            float* o = out + static_cast<std::ptrdiff_t>(done) * 2;
            for (int i = 0; i < n; ++i) {
                o[2 * i] = left_[static_cast<std::size_t>(i)];
                o[2 * i + 1] = right_[static_cast<std::size_t>(i)];
            }
        }
        done += n;
    }
    frame_ += frames;
    // Makes the cycle's timing and new end visible to other threads, once its blocks are all
    // mixed.
    clock_.Rendered(frame_);
    rendered_.store(frame_, std::memory_order_release);
    cycles_.fetch_add(1, std::memory_order_acq_rel);
    slot_->Exit();
}

} // namespace Sonvare::Native
