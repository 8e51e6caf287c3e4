// Sonvare::Native::SongPlayer, SourcePlayer and KsoPlayer: the song players behind their handles.
#pragma once

#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/KsoFile.h"
#include "native/sonvare/format/MemoryAudioFile.h"
#include "native/sonvare/mix/AudioCallback.h"
#include "native/sonvare/mix/GainRamp.h"
#include "native/sonvare/mix/IirFilter.h"
#include "native/sonvare/mix/SongTransport.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace Sonvare::Native {

// What the song players share: a transport, a gain that ramps, and the link to the mixer whose
// speaker clock times them.
class SongPlayer : public Object, public AudioCallback {
public:
    SongPlayer(Kind kind, float gain);
    ~SongPlayer() override;

    // Raises SONVARE_E_INVALID_ARGUMENT for a negative or non-finite gain.
    void SetGain(float gain);
    SongTransport& Transport() { return transport_; }
    const SongTransport& Transport() const { return transport_; }
    // The mixer frame at the speaker now (the end of the last rendered block without a mixer).
    double SpeakerFrame() const;
    // The mixer frame at the speaker at steadyNanos on the steady clock (DeviceClock::NowNanos).
    double SpeakerFrameAt(int64_t steadyNanos) const;
    // The rate of the device that renders the player; 0 when none does.
    double DeviceRate() const;
    // With sync, waits (at most 100 ms) until the audio thread has read transport change serial;
    // returns at once when no running, real-time device renders the player.
    void WaitSeen(uint64_t serial, bool sync) const;

    void Render(float* left, float* right, const RenderContext& context) override;

protected:
    // Audio thread: changes the transport's output before the gain (the KSO filter).
    virtual void PostProcess(float* left, float* right, int frames, float* scratch);

private:
    SongTransport transport_;
    std::atomic<float> gain_;
    std::atomic<int64_t> renderedEnd_{0};
    // Audio thread only.
    GainRamp ramp_;
    alignas(64) std::array<float, MaxBlockFrames> left_{};
    alignas(64) std::array<float, MaxBlockFrames> right_{};
    alignas(64) std::array<float, 2 * MaxBlockFrames> scratch_{};
};

// A song streamed from one source: a whole encoded file (decoded on load, converted to the device's
// rate) or a shared decoded buffer.
class SourcePlayer : public SongPlayer {
public:
    static constexpr Kind ObjectKind = Kind::SourcePlayer;
    explicit SourcePlayer(float gain) : SongPlayer(ObjectKind, gain) {}
    ~SourcePlayer() override { DetachFromMixers(); }

    void LoadFromMemory(const void* data, uint64_t size);
    // A null data unloads the source.
    void SetAudioBuffer(std::shared_ptr<AudioData> data, double sampleRate);
};

// A song in the KSO container. The preview segment and the full song decode on demand, blocking the
// caller; the preview plays in a loop, faded in and out when it is cut from inside the song.
class KsoPlayer : public SongPlayer {
public:
    static constexpr Kind ObjectKind = Kind::KsoPlayer;
    // Copies the bytes and checks the header (SONVARE_E_DECODE when it is bad).
    KsoPlayer(const void* data, uint64_t size, float gain);
    ~KsoPlayer() override { DetachFromMixers(); }

    const KsoHeader& Header() const { return header_; }
    // Blocking decodes; SONVARE_E_CANCELLED when cancelled() answers true. Decoding what is already
    // decoded returns at once.
    void DecodePreview(const CancelPoll& cancelled);
    void DecodeFullSong(const CancelPoll& cancelled);
    bool PreviewDecoded() const;
    bool FullSongDecoded() const;
    void ReleaseFullSong();
    // Takes the full song out of the player (SONVARE_E_WRONG_STATE when it is not decoded).
    std::shared_ptr<AudioData> Detach();

    void Play(bool initialize);
    void ResumeAtTime(double seconds);
    void Stop();
    // Song position in samples of the song's rate.
    int64_t PlaybackIndex() const;
    void ApplyFilter(const IirRequest& request) { filter_.Post(request); }

protected:
    void PostProcess(float* left, float* right, int frames, float* scratch) override;

private:
    enum class Mode { None, Preview, Full };
    // Refuses (SONVARE_E_DECODE) a payload that is not of the header's codec, rate and channels, or
    // that announces fewer samples than the header states.
    void CheckPayload(const MemoryAudioFile& file) const;
    void PlayPreviewLocked(double offsetFrames);
    void PlayFullLocked(double frames);

    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    KsoHeader header_;
    IirFilterStage filter_;
    std::mutex previewDecode_;
    std::mutex fullDecode_;
    mutable std::mutex mutex_;
    std::shared_ptr<AudioData> preview_;
    std::shared_ptr<AudioData> full_;
    Mode mode_ = Mode::None;
};

} // namespace Sonvare::Native
