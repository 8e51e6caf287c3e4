// The transport's control records, its audio-thread rendering and the song-time interpolation.
#include "native/sonvare/mix/SongTransport.h"

#include "native/sonvare/core/RenderEpoch.h"
#include "native/sonvare/mix/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace Sonvare::Native {

// Plays one song on the audio thread while other threads steer it and ask for its time. Each
// control operation edits control_ under mutex_ and publishes the whole record here; Render copies
// it at the start of a block, applies it when its epoch is new, and stores back the position, the
// end and the timeline segments. Changes of source, play state or position raise epoch, whereas
// loop and speed raise only serial and so leave the position standing. Queries compare the epochs
// to decide which side's position holds.
void SongTransport::PublishLocked() {
    ++control_.serial;
    controlShared_.Store(control_);
}

// The audio thread reads control_.source as a raw pointer without owning it, so retired must keep
// the old data alive until Synchronize returns. That wait comes after the lock is dropped, so it
// does not hold up queries.
void SongTransport::SetSource(std::shared_ptr<AudioData> data, double sampleRate, TransportRegion region) {
    std::shared_ptr<AudioData> retired;
    {
        std::lock_guard lock(mutex_);
        retired = std::move(source_);
        source_ = std::move(data);
        const double frames = source_ ? static_cast<double>(source_->Frames()) : 0.0;
        control_.source = source_.get();
        control_.sourceRate = sampleRate;
        // The end is clamped against the clamped start, so the region cannot run backwards: with
        // 1000 frames, start 800 and end 500 give 800 to 800, an empty region that Apply will not
        // play. A null source gives 0 to 0.
        control_.regionStart = std::clamp(region.start, 0.0, frames);
        control_.regionEnd = region.end < 0 ? frames : std::clamp(region.end, control_.regionStart, frames);
        control_.fadeIn = region.fadeIn;
        control_.fadeOut = region.fadeOut;
        control_.playing = false;
        ++control_.epoch;
        control_.positionEpoch = control_.epoch;
        control_.position = control_.regionStart;
        PublishLocked();
    }
    // The audio thread switches sources at its next block; only then may the old one go.
    if (retired)
        RenderEpoch::Synchronize();
}

std::shared_ptr<AudioData> SongTransport::Source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

bool SongTransport::HasSource() const {
    std::lock_guard lock(mutex_);
    return source_ != nullptr;
}

void SongTransport::Play(bool fromStart) {
    std::lock_guard lock(mutex_);
    if (!source_)
        return;
    const AudioRecord audio = audio_.Load();
    // The end flag counts only once the audio thread has applied the latest epoch. After a Seek it
    // has not read yet, the flag still tells of the earlier run, and trusting it would throw the
    // new position away.
    const bool ended = audio.appliedEpoch == control_.epoch && audio.ended;
    ++control_.epoch;
    control_.playing = true;
    if (fromStart || ended) {
        control_.positionEpoch = control_.epoch;
        control_.position = control_.regionStart;
    }
    PublishLocked();
}

// Without rewind, positionEpoch stays put, so Apply keeps the position the audio thread has
// reached rather than the older one in control_.
void SongTransport::Pause(bool rewind) {
    std::lock_guard lock(mutex_);
    ++control_.epoch;
    control_.playing = false;
    if (rewind) {
        control_.positionEpoch = control_.epoch;
        control_.position = control_.regionStart;
    }
    PublishLocked();
}

// Leaves control_.playing as it is, so a song that ran out sounds again from the new position. In
// a region of 1000 to 5000, 200 becomes 1000 and 9000 becomes 5000; NaN or infinity counts as 0
// before the clamp.
void SongTransport::Seek(double frames) {
    std::lock_guard lock(mutex_);
    ++control_.epoch;
    control_.positionEpoch = control_.epoch;
    control_.position =
        std::clamp(std::isfinite(frames) ? frames : 0.0, control_.regionStart, control_.regionEnd);
    PublishLocked();
}

void SongTransport::SetLoop(bool loop) {
    std::lock_guard lock(mutex_);
    control_.loop = loop;
    PublishLocked();
}

bool SongTransport::Loop() const {
    std::lock_guard lock(mutex_);
    return control_.loop;
}

// Render notices the changed seconds per frame at its next block and opens another segment there,
// so frames already rendered keep their old timing.
void SongTransport::SetSpeed(float speed) {
    std::lock_guard lock(mutex_);
    control_.speed = speed;
    PublishLocked();
}

uint64_t SongTransport::Serial() const {
    std::lock_guard lock(mutex_);
    return control_.serial;
}

double SongTransport::SegmentTime(const AudioRecord& audio, double speakerFrame, uint64_t* wraps) {
    if (audio.segmentCount == 0) {
        *wraps = 0;
        return audio.sourceRate > 0 ? audio.position / audio.sourceRate : 0.0;
    }
    // Newest first, since the speaker lags behind rendering and may still be in an older segment.
    // A segment starting at frame 48000 with 2.0 s and 1/48000 s per frame gives 2.5 s at frame
    // 72000, but 2.25 s if it stopped at 60000.
    for (int i = audio.segmentCount - 1; i >= 0; --i) {
        const Segment& segment = audio.segments[static_cast<std::size_t>(i)];
        if (speakerFrame >= static_cast<double>(segment.deviceStart)) {
            const double until = std::min(speakerFrame, static_cast<double>(segment.deviceStop));
            *wraps = segment.wraps;
            return segment.secondsStart +
                   (until - static_cast<double>(segment.deviceStart)) * segment.secondsPerFrame;
        }
    }
    // The speaker has not reached this playback yet: it is still at its start.
    *wraps = audio.segments[0].wraps;
    return audio.segments[0].secondsStart;
}

double SongTransport::TimeSeconds(double speakerFrame) {
    std::lock_guard lock(mutex_);
    uint64_t wraps = 0;
    uint64_t epoch = 0;
    double time = 0;
    if (!SoundingTime(speakerFrame, &time, &wraps, &epoch))
        return time;
    // Within one run through the song the time never goes back, whatever the clock's corrections do.
    if (lastTimeEpoch_ == epoch && lastTimeWraps_ == wraps && time < lastTime_)
        time = lastTime_;
    lastTimeEpoch_ = epoch;
    lastTimeWraps_ = wraps;
    lastTime_ = time;
    return time;
}

double SongTransport::TimeSecondsAt(double speakerFrame) const {
    std::lock_guard lock(mutex_);
    uint64_t wraps = 0;
    uint64_t epoch = 0;
    double time = 0;
    SoundingTime(speakerFrame, &time, &wraps, &epoch);
    return time;
}

bool SongTransport::SoundingTime(double speakerFrame, double* time, uint64_t* wraps, uint64_t* epoch) const {
    *time = 0.0;
    if (!source_ || control_.sourceRate <= 0)
        return false;
    const AudioRecord audio = audio_.Load();
    *epoch = audio.appliedEpoch;
    // A new position answers at once from the control side, because the audio record still
    // describes the place before the change.
    if (control_.positionEpoch > audio.appliedEpoch) {
        *time = control_.position / control_.sourceRate;
        return false;
    }
    // Rendering runs ahead of the speaker, so after the last sample is mixed the tail is still
    // heard until the speaker reaches endDeviceFrame.
    const bool sounding =
        audio.playing || (audio.ended && speakerFrame < static_cast<double>(audio.endDeviceFrame));
    if (!sounding) {
        *time = audio.position / control_.sourceRate;
        return false;
    }
    *time = SegmentTime(audio, speakerFrame, wraps);
    return true;
}

bool SongTransport::IsPlaying(double speakerFrame) const {
    std::lock_guard lock(mutex_);
    if (!control_.playing || !source_)
        return false;
    const AudioRecord audio = audio_.Load();
    // A start the audio thread has not taken yet already counts as playing, so a caller polling
    // right after Play does not see false.
    if (audio.appliedEpoch != control_.epoch)
        return true;
    if (audio.playing)
        return true;
    return audio.ended && speakerFrame < static_cast<double>(audio.endDeviceFrame);
}

double SongTransport::PositionFrames() const {
    std::lock_guard lock(mutex_);
    const AudioRecord audio = audio_.Load();
    if (control_.positionEpoch > audio.appliedEpoch)
        return control_.position;
    return audio.position;
}

int64_t SongTransport::LengthFrames() const {
    std::lock_guard lock(mutex_);
    return source_ ? source_->Frames() : 0;
}

double SongTransport::LengthSeconds() const {
    std::lock_guard lock(mutex_);
    return source_ && control_.sourceRate > 0 ? static_cast<double>(source_->Frames()) / control_.sourceRate
                                              : 0.0;
}

double SongTransport::SampleRate() const {
    std::lock_guard lock(mutex_);
    return control_.sourceRate;
}

// Turns true when the last sample is rendered, while IsPlaying may still answer true for the tail.
// The next Play, Pause, Seek or SetSource makes it false at once by raising the epoch.
bool SongTransport::HasNormalEnd() const {
    std::lock_guard lock(mutex_);
    const AudioRecord audio = audio_.Load();
    return audio.appliedEpoch == control_.epoch && audio.ended;
}

// Records state_.position and wraps_, so both must be up to date before the call. When the table
// is full the oldest segment is dropped, and a speaker frame from before those kept then reads as
// the start of the oldest one left.
void SongTransport::StartSegment(int64_t deviceFrame, double secondsPerFrame) {
    if (state_.segmentCount == MaxSegments) {
        std::move(state_.segments.begin() + 1, state_.segments.end(), state_.segments.begin());
        --state_.segmentCount;
    }
    if (state_.segmentCount > 0)
        state_.segments[static_cast<std::size_t>(state_.segmentCount - 1)].deviceStop = std::min(
            state_.segments[static_cast<std::size_t>(state_.segmentCount - 1)].deviceStop, deviceFrame);
    Segment& segment = state_.segments[static_cast<std::size_t>(state_.segmentCount++)];
    segment = Segment{};
    segment.deviceStart = deviceFrame;
    segment.secondsStart = seen_.sourceRate > 0 ? state_.position / seen_.sourceRate : 0.0;
    segment.secondsPerFrame = secondsPerFrame;
    segment.wraps = wraps_;
}

void SongTransport::StopSegment(int64_t deviceFrame) {
    if (state_.segmentCount > 0)
        state_.segments[static_cast<std::size_t>(state_.segmentCount - 1)].deviceStop = deviceFrame;
}

void SongTransport::Apply(const ControlRecord& control, int64_t deviceFrame) {
    // Must run before appliedEpoch is overwritten. If epoch 4 was applied and a Seek (5) and a
    // Play (6) arrive together, 5 > 4 takes the new position; a later Pause (7) without rewind
    // still carries 5, which is not above 6, so the position reached stays.
    if (control.positionEpoch > state_.appliedEpoch)
        state_.position = control.position;
    // Refusing an empty region here keeps the loop length that Render divides by above zero.
    state_.playing = control.playing && control.source != nullptr && control.regionEnd > control.regionStart;
    state_.ended = false;
    state_.endDeviceFrame = 0;
    state_.segmentCount = 0;
    state_.appliedEpoch = control.epoch;
    wraps_ = 0;
    (void)deviceFrame;
}

int SongTransport::Render(float* left, float* right, const RenderContext& context) {
    const int n = context.frames;
    ControlRecord control;
    if (!controlShared_.TryLoad(control)) {
        // A control thread is writing right now: this block stays silent rather than use a record
        // whose source may already be gone.
        std::fill(left, left + n, 0.0f);
        std::fill(right, right + n, 0.0f);
        return 0;
    }
    seen_ = control;
    state_.seenSerial = seen_.serial;
    state_.sourceRate = seen_.sourceRate;
    if (seen_.epoch != state_.appliedEpoch)
        Apply(seen_, context.deviceFrame);
    int done = 0;
    if (state_.playing) {
        const AudioData* source = seen_.source;
        // Source samples per device frame: 44100 Hz at speed 1 on a 48000 Hz device gives 0.91875.
        const double step = static_cast<double>(seen_.speed) * seen_.sourceRate / context.deviceRate;
        const double secondsPerFrame = static_cast<double>(seen_.speed) / context.deviceRate;
        if (state_.segmentCount == 0 ||
            state_.segments[static_cast<std::size_t>(state_.segmentCount - 1)].secondsPerFrame !=
                secondsPerFrame ||
            state_.segments[static_cast<std::size_t>(state_.segmentCount - 1)].deviceStop !=
                std::numeric_limits<int64_t>::max())
            StartSegment(context.deviceFrame, secondsPerFrame);
        const float* sourceLeft = source->Channel(0);
        const float* sourceRight = source->Channels() > 1 ? source->Channel(1) : sourceLeft;
        const int64_t frames = source->Frames();
        while (done < n && state_.playing) {
            const double remaining = seen_.regionEnd - state_.position;
            int count = 0;
            // Frames until the region ends, rounded up: 100 samples left at step 0.91875 need
            // 108.8, so 109. The minimum of 1 guarantees progress, since a count of 0 short of the
            // end would repeat this loop for ever.
            if (remaining > 1e-9)
                count = static_cast<int>(
                    std::min<double>(n - done, std::max(1.0, std::ceil(remaining / step - 1e-9))));
            if (count > 0) {
                ReadStereo(sourceLeft, sourceRight, frames, state_.position, step, count, left + done,
                           right + done);
                if (seen_.fadeIn > 0 || seen_.fadeOut > 0) {
                    for (int k = 0; k < count; ++k) {
                        // Gain follows the source position, so fades stretch with the speed and
                        // recur on each loop pass. With fadeIn 1000 and a region starting at 5000,
                        // sample 5250 gets 0.25.
                        const double p = state_.position + step * k;
                        float gain = 1.0f;
                        if (seen_.fadeIn > 0)
                            gain *= static_cast<float>(
                                std::clamp((p - seen_.regionStart) / seen_.fadeIn, 0.0, 1.0));
                        if (seen_.fadeOut > 0)
                            gain *= static_cast<float>(
                                std::clamp((seen_.regionEnd - p) / seen_.fadeOut, 0.0, 1.0));
                        left[done + k] *= gain;
                        right[done + k] *= gain;
                    }
                }
                state_.position += step * count;
                done += count;
            }
            if (state_.position < seen_.regionEnd - 1e-9)
                continue;
            if (seen_.loop) {
                const double length = seen_.regionEnd - seen_.regionStart;
                // The overshoot carries into the next pass so the loop keeps its timing: ending
                // 0.14 samples past the end resumes 0.14 past the start. fmod covers a region
                // shorter than one step.
                state_.position =
                    seen_.regionStart + std::fmod(std::max(0.0, state_.position - seen_.regionEnd), length);
                ++wraps_;
                StartSegment(context.deviceFrame + done, secondsPerFrame);
            } else {
                state_.position = seen_.regionEnd;
                state_.playing = false;
                state_.ended = true;
                state_.endDeviceFrame = context.deviceFrame + done;
                StopSegment(state_.endDeviceFrame);
            }
        }
    }
    if (done < n) {
        std::fill(left + done, left + n, 0.0f);
        std::fill(right + done, right + n, 0.0f);
    }
    // Stored for paused blocks too, so SeenSerial advances and a thread waiting for its change is
    // released.
    audio_.Store(state_);
    return done;
}

} // namespace Sonvare::Native
