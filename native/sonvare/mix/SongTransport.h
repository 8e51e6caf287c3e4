// Sonvare::Native::SongTransport: the play/pause/seek/loop/speed state of one song, and its timeline.
#pragma once

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/core/SeqLock.h"
#include "native/sonvare/mix/AudioCallback.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

namespace Sonvare::Native {

// The part of a source a transport plays, and the fades at its ends (all in source samples).
struct TransportRegion {
    double start = 0;
    // End of the region; a negative value means the end of the source.
    double end = -1;
    double fadeIn = 0;
    double fadeOut = 0;
};

// A transport over one shared source. Control threads change it through the operations below
// (serialised by the transport's own mutex, never taken by the audio thread); the audio thread reads
// their record at the start of each block through a sequence lock and publishes back what it did: the
// position, whether it plays or reached the end, and the timeline segments that map mixer frames to
// song seconds. Queries combine both sides, so a change shows at once in what it fixes (a seek's
// position) and otherwise once the audio thread has taken it.
class SongTransport {
public:
    // Control side. SetSource stops, rewinds to the region start and keeps data alive until it is
    // replaced and no render pass reads it any more.
    void SetSource(std::shared_ptr<AudioData> data, double sampleRate, TransportRegion region = {});
    std::shared_ptr<AudioData> Source() const;
    // Play on from the current position, from the region start when fromStart or once the source has
    // ended. No source: nothing happens.
    void Play(bool fromStart);
    // Halt; rewind also goes back to the region start.
    void Pause(bool rewind);
    // Moves to a position in source samples (clamped into the region).
    void Seek(double frames);
    void SetLoop(bool loop);
    bool Loop() const;
    void SetSpeed(float speed);
    // Serial of the latest change, and of the latest change the audio thread has read.
    uint64_t Serial() const;
    uint64_t SeenSerial() const { return audio_.Load().seenSerial; }

    // Queries; speakerFrame is the mixer frame now at the speaker (see DeviceClock).
    double TimeSeconds(double speakerFrame);
    // The song time when speakerFrame is at the speaker, for any instant (an input event's): not held
    // to the monotonic run of TimeSeconds.
    double TimeSecondsAt(double speakerFrame) const;
    bool IsPlaying(double speakerFrame) const;
    double PositionFrames() const;
    int64_t LengthFrames() const;
    double LengthSeconds() const;
    double SampleRate() const;
    bool HasSource() const;
    bool HasNormalEnd() const;

    // Audio thread: writes context.frames samples of the song (or silence) into left and right;
    // returns the number of samples that came from the source.
    int Render(float* left, float* right, const RenderContext& context);

private:
    struct ControlRecord {
        uint64_t serial = 0;
        uint64_t epoch = 0;
        uint64_t positionEpoch = 0;
        double position = 0;
        const AudioData* source = nullptr;
        double sourceRate = 0;
        double regionStart = 0;
        double regionEnd = 0;
        double fadeIn = 0;
        double fadeOut = 0;
        float speed = 1;
        bool playing = false;
        bool loop = false;
    };
    struct Segment {
        int64_t deviceStart = 0;
        int64_t deviceStop = std::numeric_limits<int64_t>::max();
        double secondsStart = 0;
        double secondsPerFrame = 0;
        uint64_t wraps = 0;
    };
    static constexpr int MaxSegments = 4;
    struct AudioRecord {
        uint64_t seenSerial = 0;
        uint64_t appliedEpoch = 0;
        double position = 0;
        double sourceRate = 0;
        int64_t endDeviceFrame = 0;
        std::array<Segment, MaxSegments> segments{};
        int segmentCount = 0;
        bool playing = false;
        bool ended = false;
    };

    // Control side, with mutex_ held.
    void PublishLocked();
    static double SegmentTime(const AudioRecord& audio, double speakerFrame, uint64_t* wraps);
    // The song time at speakerFrame, without the monotonic hold; false (and the standing position)
    // when the song is not sounding then. mutex_ held.
    bool SoundingTime(double speakerFrame, double* time, uint64_t* wraps, uint64_t* epoch) const;
    // Audio thread.
    void Apply(const ControlRecord& control, int64_t deviceFrame);
    void StartSegment(int64_t deviceFrame, double secondsPerFrame);
    void StopSegment(int64_t deviceFrame);

    mutable std::mutex mutex_;
    ControlRecord control_;
    std::shared_ptr<AudioData> source_;
    SeqLock<ControlRecord> controlShared_;
    SeqLock<AudioRecord> audio_;
    // Readers' monotonic guard, with mutex_ held.
    uint64_t lastTimeEpoch_ = 0;
    uint64_t lastTimeWraps_ = 0;
    double lastTime_ = 0;

    // Audio thread only.
    ControlRecord seen_;
    AudioRecord state_;
    uint64_t wraps_ = 0;
};

} // namespace Sonvare::Native
