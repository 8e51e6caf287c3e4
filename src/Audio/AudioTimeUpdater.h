// Audio::AudioTimeUpdater: the song clock of a play, anchored on the song player and mapping input times.
#pragma once

#include <cstdint>
#include <array>
#include <functional>

namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
}

namespace Audio {

// What the clock needs of the song player. The play runs on a Sonvare player (JuceSongPlayer);
// tests drive a scripted one.
class ISongPlayer {
public:
    virtual ~ISongPlayer() = default;
    virtual bool IsPlaying() const = 0;
    // Playback position in seconds.
    virtual float Time() const = 0;
    // Seconds of the loaded source.
    virtual float Length() const = 0;
    virtual void Play(bool sync) = 0;
    // Holds the position (pause screen, retry).
    virtual void Pause() = 0;
    // Moves the position (retry's time-saving start).
    virtual void SetTime(float seconds) = 0;
    // The player's volume, faded by retries and failures; a player without one reports 1.
    virtual float Volume() const { return 1.0f; }
    virtual void SetVolume(float volume) { (void)volume; }
    // The volume its preset stands at now (a retry fades back to it).
    virtual float PresetVolume() const { return 1.0f; }
};

// ISongPlayer over a Sonvare song player (each call takes the player's read lock).
class JuceSongPlayer final : public ISongPlayer {
public:
    explicit JuceSongPlayer(Sonvare::Audio::JuceAudioSourcePlayer& player) : player_(player) {}
    bool IsPlaying() const override;
    float Time() const override;
    float Length() const override;
    void Play(bool sync) override;
    void Pause() override;
    void SetTime(float seconds) override;
    float Volume() const override;
    void SetVolume(float volume) override;
    // The process's player manager's volume of the player's preset (its own volume when unmanaged).
    float PresetVolume() const override;

private:
    Sonvare::Audio::JuceAudioSourcePlayer& player_;
};

// The two clocks the song clock reads: engine time (the engine's scaled game time since start-up,
// which counts the lead-in and the run past the end) and real time (the engine clock of input
// event stamps, which drives the stopwatch between anchors).
class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    virtual float EngineTime() const = 0;
    // Nanoseconds on the clock of Engine::InputEvent::Timestamp.
    virtual std::int64_t RealTimeNanoseconds() const = 0;
    double RealTime() const { return static_cast<double>(RealTimeNanoseconds()) * 1e-9; }
};

// Engine::Time and Engine::Clock.
class EngineTimeSource final : public ITimeSource {
public:
    float EngineTime() const override;
    std::int64_t RealTimeNanoseconds() const override;
};

// The song clock. The clock state is process-wide (static): note scrolling, judgement, animation
// and HUD read Time() / RawTime(). One clock object drives it: each frame, in the late step and
// before the judgement, the play calls LateUpdate(). Between anchors the time comes from a
// stopwatch on real time; drift against the player's reported position is measured in batches of
// 20 samples and folded in a tenth at a time (at most once per 16 ms of frame time); a drift of
// 0.2 s or more re-anchors at once.
//
// Late-step order of a play frame (fixed here, used by every caller): clock LateUpdate → input
// device reports (mapped by GetAccelerateInputTime against this frame's refresh) → judgement →
// field (lines, notes) → PushFrameLatency. Input is therefore judged against the song time the
// refresh measured, each event at its own instant.
class AudioTimeUpdater {
public:
    // Sets Instance; a clock that only follows a player (PreviewMode) never starts the music,
    // never counts a lead-in and does not run on past the end.
    explicit AudioTimeUpdater(const ITimeSource& time, bool previewMode = false);
    ~AudioTimeUpdater();
    AudioTimeUpdater(const AudioTimeUpdater&) = delete;
    AudioTimeUpdater& operator=(const AudioTimeUpdater&) = delete;

    static AudioTimeUpdater* Instance() { return instance_; }
    // The clocks this clock reads.
    const ITimeSource& TimeSource() const { return timeSource_; }

    // Display time (notes, lines, animation) and judgement time, song seconds, negative during
    // the lead-in; equal after every refresh.
    static float Time() { return time_; }
    static float RawTime() { return rawTime_; }
    static void SetTime(float t) { time_ = rawTime_ = t; }

    // The player the clock follows.
    static ISongPlayer* Audio() { return audio_; }
    static void SetAudio(ISongPlayer* player) { audio_ = player; }

    // Loader-set play values.
    static inline float StartTime = 0;
    static inline float EndTime = 0;
    static inline bool Started = false;
    static inline float PlaySpeed = 1.0f;
    static inline float PrepareDuration = 3.0f;
    static inline std::int32_t FixedCount = 0;

    // Drift bookkeeping, readable for the HUD's debug lines and for tests.
    static float SyncTimeOffset() { return syncTimeOffset_; }
    static float SyncTimeOffsetBuffer() { return syncTimeOffsetBuffer_; }
    static float BeginSyncTime() { return beginSyncTime_; }
    // The drift samples taken in the current batch and their summed drift (seconds).
    static std::int32_t SyncDetectCount() { return syncDetectCount_; }
    static float DeSyncTime() { return deSyncTime_; }

    // Sets the clock for a freshly loaded chart: position 0 assumed, PlaySpeed 1, FixedCount 0,
    // StartTime = engine time, Started false, the given lead-in, Time = -prepareDuration.
    void ResetForChart(float prepareDuration);

    // One frame's late step: adds deltaTime to the correction cycle, refreshes, takes the
    // input-mapping snapshot and, when chartPlaying and the lead-in is over, starts the music.
    void LateUpdate(float deltaTime, bool chartPlaying);
    // One clock update (drift, player state changes, run past the end, lead-in, floor).
    void Refresh();
    // Hard re-anchor on the player's position.
    void ForceUpdate();
    // Stopwatch + offset + mean latency; stores the value without latency into RawTime.
    float GetSourceTime();

    // The song time of an input event stamped at timestamp (seconds on the real-time clock):
    // the refreshed song time minus (refresh instant - timestamp) x the clock's rate, with the
    // timestamp bounded to the span since the previous refresh. The rate is PlaySpeed while the
    // player plays, 1 during the lead-in and past the end; RawTime while the clock stands still.
    double GetAccelerateInputTime(double timestamp) const;

    // Frame-latency window (60 samples at most, oldest dropped); its mean is added to the time.
    void PushFrameLatency(float latency);
    void PushRenderLatency(float latency);
    // The samples, oldest first.
    std::size_t FrameLatencyCount() const { return latencyCount_; }
    float FrameLatencySample(std::size_t i) const { return latency_[(latencyHead_ + i) % latency_.size()]; }

    // Called when the music is started by the lead-in's end (the play loop restarts its
    // progress animation).
    std::function<void()> MusicStarted;

private:
    float StopwatchSeconds() const;
    void RestartStopwatch();
    void StopStopwatch();
    void TakeInputSnapshot();
    float MeanLatency() const;

    const ITimeSource& timeSource_;
    bool previewMode_;
    // Ring of the latency window, without allocation per frame.
    std::array<float, 60> latency_{};
    std::size_t latencyHead_ = 0;
    std::size_t latencyCount_ = 0;
    // Stopwatch on real time.
    std::int64_t watchStart_ = 0;
    std::int64_t watchElapsedWhenStopped_ = 0;
    bool watchRunning_ = false;

    static inline AudioTimeUpdater* instance_ = nullptr;
    static inline ISongPlayer* audio_ = nullptr;
    static inline float time_ = 0;
    static inline float rawTime_ = 0;
    static inline float beginSyncTime_ = 0;
    static inline bool playing_ = false;
    static inline float lastAudioTime_ = 0;
    static inline std::int32_t syncDetectCount_ = 0;
    static inline float deSyncTime_ = 0;
    static inline float syncTimeOffset_ = 0;
    static inline float syncTimeOffsetBuffer_ = 0;
    static inline float syncCycle_ = 0;
    static inline double rawTimeLastFrame_ = 0;
    static inline double baseInputTimeLastFrame_ = 0;
    // The refresh before the last one: the earliest instant an event of this frame may carry.
    static inline double rawTimePreviousFrame_ = 0;
    static inline double baseInputTimePreviousFrame_ = 0;
};

} // namespace Audio
