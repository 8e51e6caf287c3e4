// Voice slots of the sound-effect player: claimed by Play, rendered and handed back by the audio thread.
#include "native/sonvare/mix/SoundPlayer.h"

#include "native/sonvare/mix/Interpolation.h"

#include <cmath>

namespace Sonvare::Native {

namespace {

// Mixes sound effects from a fixed set of voice slots, each going from Free to Pending, Playing,
// Done and back to Free. Start, under the control_ mutex, empties Done slots and fills the first
// Free one; Render takes no lock and moves a slot on to Playing and Done. The atomic state hands a
// slot from one side to the other, while held_ owns the samples that Render reads through a raw
// pointer. Gains pass the check here before they are stored.
float CheckedGain(float gain) {
    if (!std::isfinite(gain) || gain < 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "gain must be a finite value of 0 or more");
    return gain;
}

} // namespace

SoundPlayer::SoundPlayer(float gain) : Object(ObjectKind), gain_(CheckedGain(gain)) {}

// Detaching belongs in this body, while the voices and held samples that Render uses still exist.
SoundPlayer::~SoundPlayer() {
    DetachFromMixers();
}

void SoundPlayer::SetGain(float gain) {
    gain_.store(CheckedGain(gain), std::memory_order_release);
}

void SoundPlayer::Play(std::shared_ptr<AudioData> data) { Start(std::move(data), NotScheduled); }

void SoundPlayer::PlayAt(std::shared_ptr<AudioData> data, int64_t steadyNanos) {
    // An instant that happens to equal the NotScheduled marker moves by one nanosecond, so it
    // stays a scheduled start.
    Start(std::move(data), steadyNanos == NotScheduled ? NotScheduled + 1 : steadyNanos);
}

void SoundPlayer::Start(std::shared_ptr<AudioData> data, int64_t startNanos) {
    if (!data)
        Fail(SONVARE_E_INVALID_ARGUMENT, "no sound to play");
    std::lock_guard lock(control_);
    // Voices the audio thread has finished give their samples back here, off the audio thread.
    const int used = highWater_.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        Voice& voice = voices_[static_cast<std::size_t>(i)];
        if (voice.state.load(std::memory_order_acquire) == Done) {
            // The samples go before the slot is marked Free, while Render still skips it as Done.
            held_[static_cast<std::size_t>(i)].reset();
            voice.state.store(Free, std::memory_order_release);
        }
    }
    for (int i = 0; i < VoiceCount; ++i) {
        Voice& voice = voices_[static_cast<std::size_t>(i)];
        if (voice.state.load(std::memory_order_acquire) != Free)
            continue;
        voice.data = data.get();
        voice.startGain = gain_.load(std::memory_order_acquire);
        voice.position = 0;
        voice.startNanos = startNanos;
        held_[static_cast<std::size_t>(i)] = std::move(data);
        // The mark only grows, and it rises before the slot turns Pending, so Render's scan
        // reaches the new voice.
        if (i >= used)
            highWater_.store(i + 1, std::memory_order_release);
        // This release store comes last: a Render that reads Pending is then sure to see the data,
        // gain, position and start written above.
        voice.state.store(Pending, std::memory_order_release);
        return;
    }
    Fail(SONVARE_E_LIMIT_EXCEEDED, "every voice of the sound player is busy");
}

// Counts without the lock, so the answer is a snapshot; voices still waiting for their instant are
// included.
int SoundPlayer::ActiveVoices() const {
    int count = 0;
    const int used = highWater_.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        const int state = voices_[static_cast<std::size_t>(i)].state.load(std::memory_order_acquire);
        count += state == Pending || state == Playing ? 1 : 0;
    }
    return count;
}

void SoundPlayer::Render(float* left, float* right, const RenderContext& context) {
    const int n = context.frames;
    const float gain = gain_.load(std::memory_order_acquire);
    const int used = highWater_.load(std::memory_order_acquire);
    for (int i = 0; i < used; ++i) {
        Voice& voice = voices_[static_cast<std::size_t>(i)];
        int state = voice.state.load(std::memory_order_acquire);
        // Where in this block the voice begins: 0 for a running voice and an unscheduled or late
        // start, the sample at the speaker at its instant for one due in this block.
        int offset = 0;
        if (state == Pending) {
            if (voice.startNanos != NotScheduled && context.nanosPerFrame > 0) {
                // At 20000 ns per frame, a start 2000000 ns after the first frame is due at frame
                // 100. In a block of 256, anything from 255.5 on waits, because it would round to
                // 256, outside the block; 255.4 still rounds to 255.
                const double due = (static_cast<double>(voice.startNanos) - context.firstFrameNanos) / context.nanosPerFrame;
                if (due >= static_cast<double>(n) - 0.5)
                    continue; // a later block holds its instant
                offset = due > 0 ? static_cast<int>(std::lround(due)) : 0;
            }
            voice.ramp.Reset(voice.startGain);
            state = Playing;
            voice.state.store(Playing, std::memory_order_release);
        }
        if (state != Playing)
            continue;
        const AudioData& data = *voice.data;
        const int64_t frames = data.Frames();
        const double rate = data.SampleRate();
        const double step = rate > 0 ? rate / context.deviceRate : 1.0;
        const double remaining = static_cast<double>(frames) - voice.position;
        const int room = n - offset;
        // Rounded up so the last fraction of a step is still played: 1000 samples at step 0.91875
        // take 1089 frames, or as many as fit after the offset.
        const int count =
            remaining > 1e-9 ? static_cast<int>(std::min<double>(room, std::ceil(remaining / step - 1e-9))) : 0;
        if (count > 0) {
            const float* sourceLeft = data.Channel(0);
            const float* sourceRight = data.Channels() > 1 ? data.Channel(1) : sourceLeft;
            ReadStereo(sourceLeft, sourceRight, frames, voice.position, step, count, left_.data(),
                       right_.data());
            voice.ramp.MixInto(left + offset, right + offset, left_.data(), right_.data(), count, gain,
                               context.deviceRate);
            voice.position += step * count;
        }
        // The second test catches a sound that ends exactly with the block. An empty sound has
        // count 0 and finishes here at once. Once Done is stored, Start may release the samples,
        // so the voice must not be read after it.
        if (count < room || voice.position >= static_cast<double>(frames) - 1e-9)
            voice.state.store(Done, std::memory_order_release);
    }
}

} // namespace Sonvare::Native
