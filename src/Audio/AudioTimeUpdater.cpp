// The song clock: stopwatch anchored on the player, drift batches, lead-in, run past the end, input mapping.
#include "src/Audio/AudioTimeUpdater.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace Audio {

namespace {

// The latency average covers at most this many of the newest frame samples.
constexpr std::size_t kLatencyWindow = 60;
constexpr std::int32_t kDriftBatch = 20;
constexpr float kDriftSampleStep = 0.001f;
constexpr float kIgnoredDriftMs = 0.5f;
constexpr float kCorrectionCycle = 0.016f;
// A pending correction under 10 ms is left in the buffer until further batches enlarge it.
constexpr float kSmallestCorrection = 0.01f;
constexpr float kHardDrift = 0.2f;
constexpr float kStopwatchFrequency = 1e9f;

} // namespace

bool JuceSongPlayer::IsPlaying() const { return player_.IsPlaying(); }
float JuceSongPlayer::Time() const { return player_.Time(); }
float JuceSongPlayer::Length() const { return player_.Length(); }
void JuceSongPlayer::Play(bool sync) { player_.Play(sync); }
void JuceSongPlayer::Pause() { player_.Pause(); }
void JuceSongPlayer::SetTime(float seconds) { player_.SetTime(seconds); }
float JuceSongPlayer::Volume() const { return player_.Volume(); }
void JuceSongPlayer::SetVolume(float volume) { player_.SetVolume(volume); }
float JuceSongPlayer::PresetVolume() const {
    if (player_.VolumePreset() == Sonvare::Model::VolumePreset::Unmanaged) {
        return player_.Volume();
    }
    return Sonvare::Service::PlayerManager::Instance().GetVolume(player_.VolumePreset());
}

float EngineTimeSource::EngineTime() const { return Engine::Time::TimeSinceStartup(); }
std::int64_t EngineTimeSource::RealTimeNanoseconds() const { return Engine::Clock::NowNanoseconds(); }

AudioTimeUpdater::AudioTimeUpdater(const ITimeSource& time, bool previewMode)
    : timeSource_(time), previewMode_(previewMode) {
    instance_ = this;
    playing_ = false;
    watchStart_ = timeSource_.RealTimeNanoseconds();
}

AudioTimeUpdater::~AudioTimeUpdater() {
    StopStopwatch();
    // A newer updater may have registered itself since; its registration must survive the
    // destruction of this one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void AudioTimeUpdater::ResetForChart(float prepareDuration) {
    PlaySpeed = 1.0f;
    FixedCount = 0;
    StartTime = timeSource_.EngineTime();
    Started = false;
    PrepareDuration = prepareDuration;
    SetTime(-prepareDuration);
    playing_ = false;
    StopStopwatch();
    syncTimeOffset_ = syncTimeOffsetBuffer_ = syncCycle_ = deSyncTime_ = 0;
    syncDetectCount_ = 0;
    // Taken twice so that both the previous and the last snapshot hold the reset clock. The song
    // time between them is then zero, and GetAccelerateInputTime falls back to the current raw
    // time instead of using the previous chart's frames.
    TakeInputSnapshot();
    TakeInputSnapshot();
}

void AudioTimeUpdater::LateUpdate(float deltaTime, bool chartPlaying) {
    syncCycle_ += deltaTime;
    // Refresh must run before the snapshot, so that the snapshot records this frame's song time.
    Refresh();
    TakeInputSnapshot();
    if (Started || !chartPlaying || previewMode_ || audio_ == nullptr) {
        return;
    }
    // A player that is already away from 0 starts 3 seconds after StartTime; otherwise the wait is
    // the lead-in. The next Refresh sees the player running and anchors the stopwatch.
    const float wait = audio_->Time() != 0.0f ? 3.0f : PrepareDuration;
    if (timeSource_.EngineTime() - StartTime >= wait) {
        Started = true;
        audio_->Play(true);
        if (MusicStarted) {
            MusicStarted();
        }
    }
}

void AudioTimeUpdater::Refresh() {
    if (audio_ == nullptr) {
        return;
    }
    if (playing_) {
        const float t = GetSourceTime();
        SetTime(std::max(t, 0.0f));
        const float position = audio_->Time();
        // The player's position can stay the same over several frames. Only a move of at least 1
        // ms counts as a new drift sample, so a stale position is not measured repeatedly.
        if (std::fabs(position - lastAudioTime_) >= kDriftSampleStep) {
            lastAudioTime_ = position;
            ++syncDetectCount_;
            deSyncTime_ += position - rawTime_;
            if (syncDetectCount_ >= kDriftBatch) {
                // Twenty samples that are each 4 ms ahead give a mean of 0.004, which is added to
                // the pending correction. A mean of 0.5 ms or less is dropped as noise.
                const float mean = deSyncTime_ / static_cast<float>(syncDetectCount_);
                if (std::fabs(mean * 1000.0f) > kIgnoredDriftMs) {
                    syncTimeOffsetBuffer_ += mean;
                }
                syncDetectCount_ = 0;
                deSyncTime_ = 0;
            }
        }
        if (syncCycle_ >= kCorrectionCycle && std::fabs(syncTimeOffsetBuffer_) >= kSmallestCorrection) {
            // Moves a tenth of the pending drift per cycle so the clock does not jump: 0.012 gives
            // a step of 0.0012 and leaves 0.0108, the next step leaves 0.00972, and the rest waits
            // because it is below 0.01.
            const float step = syncTimeOffsetBuffer_ / 10.0f;
            syncTimeOffset_ += step;
            syncTimeOffsetBuffer_ -= step;
            syncCycle_ = 0;
        }
    }

    const bool isPlaying = audio_->IsPlaying();
    // Playback has just begun, so the clock is anchored on the player's position. Drift measured
    // against the old anchor means nothing now and is cleared.
    if (isPlaying && !playing_) {
        playing_ = true;
        RestartStopwatch();
        beginSyncTime_ = audio_->Time();
        SetTime(beginSyncTime_);
        syncCycle_ = 0;
        syncDetectCount_ = 0;
        deSyncTime_ = 0;
        syncTimeOffset_ = 0;
        syncTimeOffsetBuffer_ = 0;
    } else if (!isPlaying && playing_) {
        playing_ = false;
        StopStopwatch();
        const float position = audio_->Time();
        // Tells a finished song from a pause. With a length of 120, a clock at 119.98 and a player
        // back at 0, the gap of 119.98 reaches 118 and the clock goes to the end; a pause at 60
        // leaves almost no gap and keeps the position.
        if (time_ - position >= audio_->Length() - 2.0f) {
            SetTime(audio_->Length());
        } else {
            SetTime(position);
        }
        EndTime = timeSource_.EngineTime();
    }

    // Past the end the clock runs on with engine time counted from EndTime. The early return
    // matters: a player back at 0 would otherwise trip the hard drift check below and pull the
    // clock back to the start.
    if (!previewMode_ && !playing_ && time_ >= audio_->Length() - 0.01f) {
        SetTime(audio_->Length() + (timeSource_.EngineTime() - EndTime));
        return;
    }
    if (!Started && audio_->Time() == 0.0f && !previewMode_) {
        // Lead-in: with StartTime 10 and PrepareDuration 2, engine time 10.5 gives -1.5, and 0 is
        // reached at 12, when LateUpdate starts the player.
        SetTime(timeSource_.EngineTime() - StartTime - PrepareDuration);
    }
    // A gap of 0.2 s or more, such as after a seek, is too large for gradual correction. Negative
    // lead-in times are left out because the player still stands at 0 then.
    if (time_ > 0.0f && std::fabs(audio_->Time() - time_) >= kHardDrift) {
        ++FixedCount;
        ForceUpdate();
    }
    if (time_ < -PrepareDuration) {
        SetTime(-PrepareDuration);
    }
}

// The anchor position and the stopwatch must be reset together; with an old stopwatch, time
// already contained in the position would be counted again.
void AudioTimeUpdater::ForceUpdate() {
    const float position = audio_ != nullptr ? audio_->Time() : 0.0f;
    beginSyncTime_ = position;
    RestartStopwatch();
    SetTime(position);
    lastAudioTime_ = position;
    syncTimeOffset_ = 0;
    syncTimeOffsetBuffer_ = 0;
    syncCycle_ = 0;
    syncDetectCount_ = 0;
    deSyncTime_ = 0;
    TakeInputSnapshot();
}

float AudioTimeUpdater::GetSourceTime() {
    // PlaySpeed scales all the time since the anchor: an anchor of 30, 2 seconds at speed 1.5 and
    // an offset of 0.01 give 33.01.
    const float raw = beginSyncTime_ + StopwatchSeconds() * PlaySpeed + syncTimeOffset_;
    rawTime_ = raw;
    return raw + MeanLatency();
}

double AudioTimeUpdater::GetAccelerateInputTime(double timestamp) const {
    const double span = baseInputTimeLastFrame_ - baseInputTimePreviousFrame_;
    const double advanced = rawTimeLastFrame_ - rawTimePreviousFrame_;
    if (span <= 0.0001 || advanced <= 0.0001) {
        // The clock stood still over the last frame (paused, held, or no frame yet).
        return rawTime_;
    }
    // An input outside the last frame is moved to its nearer edge. For a frame from 5.000 to 5.016
    // that ended at song time 30.016, a timestamp of 5.010 at speed 1 maps to 30.010.
    const double bounded = std::clamp(timestamp, baseInputTimePreviousFrame_, baseInputTimeLastFrame_);
    // While the player is stopped, the lead-in and the run past the end advance at engine speed,
    // so PlaySpeed does not apply.
    const double rate = playing_ ? static_cast<double>(PlaySpeed) : 1.0;
    return rawTimeLastFrame_ - (baseInputTimeLastFrame_ - bounded) * rate;
}

// A ring buffer: samples fill the free slots first, and once it is full each new one overwrites
// the oldest at the head.
void AudioTimeUpdater::PushFrameLatency(float latency) {
    if (latencyCount_ == kLatencyWindow) {
        latency_[latencyHead_] = latency;
        latencyHead_ = (latencyHead_ + 1) % kLatencyWindow;
    } else {
        latency_[(latencyHead_ + latencyCount_) % kLatencyWindow] = latency;
        ++latencyCount_;
    }
}

// Adds to the newest sample, so it must follow PushFrameLatency for the same frame. With no sample
// yet, the value is dropped.
void AudioTimeUpdater::PushRenderLatency(float latency) {
    if (latencyCount_ != 0) {
        latency_[(latencyHead_ + latencyCount_ - 1) % kLatencyWindow] += latency;
    }
}

float AudioTimeUpdater::StopwatchSeconds() const {
    const std::int64_t ticks =
        watchRunning_ ? timeSource_.RealTimeNanoseconds() - watchStart_ : watchElapsedWhenStopped_;
    return static_cast<float>(ticks) / kStopwatchFrequency;
}

void AudioTimeUpdater::RestartStopwatch() {
    watchStart_ = timeSource_.RealTimeNanoseconds();
    watchElapsedWhenStopped_ = 0;
    watchRunning_ = true;
}

void AudioTimeUpdater::StopStopwatch() {
    // The guard keeps a second stop from replacing the frozen elapsed time with a later one.
    if (watchRunning_) {
        watchElapsedWhenStopped_ = timeSource_.RealTimeNanoseconds() - watchStart_;
        watchRunning_ = false;
    }
}

void AudioTimeUpdater::TakeInputSnapshot() {
    // The old values must be shifted before the new ones are stored, or both snapshots would be
    // the same.
    rawTimePreviousFrame_ = rawTimeLastFrame_;
    baseInputTimePreviousFrame_ = baseInputTimeLastFrame_;
    rawTimeLastFrame_ = rawTime_;
    baseInputTimeLastFrame_ = timeSource_.RealTime();
}

float AudioTimeUpdater::MeanLatency() const {
    if (latencyCount_ == 0) {
        return 0.0f;
    }
    float sum = 0;
    for (std::size_t i = 0; i < latencyCount_; ++i) {
        sum += FrameLatencySample(i);
    }
    return sum / static_cast<float>(latencyCount_);
}

} // namespace Audio
