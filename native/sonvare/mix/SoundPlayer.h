// Sonvare::Native::SoundPlayer: one-shot sound effects as overlapping voices.
#pragma once

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/mix/AudioCallback.h"
#include "native/sonvare/mix/GainRamp.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Sonvare::Native {

// Plays each buffer it is given once, from the start of the next block or from the sample that
// reaches the speaker at a given steady-clock instant, mixed with the voices still sounding (up to
// VoiceCount at once). A voice starts at the player's gain at the moment of Play and
// then follows gain changes with a 10 ms ramp. Buffers whose rate is known and differs from the
// device's are read at the matching step.
class SoundPlayer : public Object, public AudioCallback {
public:
    static constexpr Kind ObjectKind = Kind::SoundPlayer;
    static constexpr int VoiceCount = 256;

    explicit SoundPlayer(float gain);
    ~SoundPlayer() override;

    // Control side. Raises SONVARE_E_LIMIT_EXCEEDED when every voice is busy.
    void Play(std::shared_ptr<AudioData> data);
    // Starts the buffer so that its first sample is at the speaker at steadyNanos (the device
    // clock's mapping): placed on its own sample inside the block that holds the instant; an
    // instant already past starts at the next block, from the buffer's start. Before the device
    // clock has its first reading, it starts at the next block.
    void PlayAt(std::shared_ptr<AudioData> data, int64_t steadyNanos);
    void SetGain(float gain);
    // Voices started and not yet finished.
    int ActiveVoices() const;

    void Render(float* left, float* right, const RenderContext& context) override;

private:
    enum VoiceState : int { Free = 0, Pending = 1, Playing = 2, Done = 3 };
    static constexpr int64_t NotScheduled = INT64_MIN;
    void Start(std::shared_ptr<AudioData> data, int64_t startNanos);
    struct Voice {
        std::atomic<int> state{Free};
        // Written by the control side before Pending, then owned by the audio thread.
        const AudioData* data = nullptr;
        float startGain = 0;
        double position = 0;
        // When the first sample is due at the speaker; NotScheduled: the next block.
        int64_t startNanos = NotScheduled;
        GainRamp ramp;
    };

    std::mutex control_;
    std::array<std::shared_ptr<AudioData>, VoiceCount> held_;
    std::array<Voice, VoiceCount> voices_;
    // One past the highest voice slot ever used, so that the audio thread scans only those.
    std::atomic<int> highWater_{0};
    std::atomic<float> gain_;
    alignas(64) std::array<float, MaxBlockFrames> left_{};
    alignas(64) std::array<float, MaxBlockFrames> right_{};
};

} // namespace Sonvare::Native
