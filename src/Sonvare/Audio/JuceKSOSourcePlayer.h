// Sonvare::Audio::JuceKSOSourcePlayer: a song in the KSO container: preview, full song and detaching.
#pragma once

#include "engine/tasks/CancellationToken.h"
#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Audio/PlayerVolume.h"
#include "src/Sonvare/Model/BufferPlayerPair.h"
#include "src/Sonvare/Util/RecursiveReaderWriterLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

// Decodes its song's preview and full song on demand (blocking the calling worker, cancellable by a
// token the native side polls), plays them, and hands the full song over to a buffer and a source
// player (Detach). Decodes hold the read lock throughout, so Dispose (write lock) waits for them: cancel
// the token before disposing.
class JuceKSOSourcePlayer : public Common::Native::DisposableNativeObject, public PlayerVolume {
public:
    // Copies the KSO bytes into a native player and registers it (preset BGMVolume); raises
    // "fail to create kso player" when the bytes are no KSO song.
    static std::unique_ptr<JuceKSOSourcePlayer> CreateFromBytes(Service::PlayerManager& owner,
                                                                std::span<const uint8_t> data,
                                                                float initialAudioSourcePlayerGain);
    ~JuceKSOSourcePlayer() override;
    // Unregisters and destroys the native player (once).
    void Dispose();

    // Blocking decodes: a cancelled one logs "canceled" and returns; other failures raise.
    void DecodePreview(Engine::CancellationToken ctx);
    void DecodeFullSong(Engine::CancellationToken ctx);
    bool PreviewDecoded() const;
    bool FullSongDecoded() const;
    void ReleaseFullSong();
    // doInitialize: play the preview from a fresh start; otherwise continue where it stopped.
    void Play(bool doInitialize);
    // Play(true).
    static void BeginPlayback(JuceKSOSourcePlayer& player) { player.Play(true); }
    // Play(false).
    void Resume() { Play(false); }
    void ResumeAt(double position);
    void Stop();
    // Whether the player sounds now (the pause guard asks before it stops a player).
    bool IsPlaying() const;
    int64_t PlaybackIndex() const;
    int64_t SampleLength() const;
    int64_t PreviewSampleLength() const;
    double SampleRate() const;
    uint32_t Channels() const;
    // Seconds of the song and of its preview.
    double Length() const;
    double PreviewLength() const;
    // A new output filter (6 or 4 coefficients, none to clear), cross-faded in over durationInSamples.
    void ApplyIIRFilterState(std::optional<std::span<const float>> coefficients, uint32_t durationInSamples);
    // Moves the decoded full song into a new buffer and a new source player of the same owner loaded
    // with it (initial gain: this player's Volume).
    Model::BufferPlayerPair Detach();

    void SetVolume(float volume) override;
    void* GetNativePtr() const override { return Ptr(); }

    Util::RecursiveReaderWriterLock& Lock() const { return lock_; }

protected:
    void DisposeUnmanaged() override;

private:
    explicit JuceKSOSourcePlayer(Service::PlayerManager& owner);
    template <typename Call> auto Read(Call call) const;
    template <typename Entry> void Decode(const Entry& entry, Engine::CancellationToken ctx);

    mutable Util::RecursiveReaderWriterLock lock_;
};

} // namespace Sonvare::Audio
