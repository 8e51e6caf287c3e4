// Sonvare::Audio::JuceAudioSourcePlayer: streams one song from memory or from a decoded buffer.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Audio/PlayerVolume.h"
#include "src/Sonvare/Util/RecursiveReaderWriterLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine {
class TextAsset;
}

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

class JuceAudioBuffer;

// The player behind the song clock and of background music. Playback control and queries take the
// player's read lock, loading a source and destruction its write lock. Time is the song position at
// the speaker, read from the native side at every call: exactly 0 on a freshly loaded source until
// playback begins, then rising with the audio; IsPlaying turns false when a non-looping source ends.
class JuceAudioSourcePlayer : public Common::Native::DisposableNativeObject, public PlayerVolume {
public:
    // Creates the native player and registers it (preset BGMVolume, whose volume it gets at once);
    // raises "failed on creating AudioJuceAudioSourcePlayer" when the native player cannot be made.
    static std::unique_ptr<JuceAudioSourcePlayer> Create(Service::PlayerManager& owner,
                                                         float initialAudioSourcePlayerGain);
    ~JuceAudioSourcePlayer() override;
    // Logs, unregisters and destroys the native player (once).
    void Dispose();

    // Start or continue; sync returns once the audio thread has taken it.
    void Play(bool sync);
    // Play from the start.
    void Restart(bool sync);
    void Pause();
    // Halt and rewind.
    void Stop();
    bool IsPlaying() const;
    float Time() const;
    // The song time (seconds) at the speaker at an engine-clock instant (an input event's
    // Timestamp, Engine::Clock::NowNanoseconds): the engine and the library share one clock.
    double TimeAt(std::int64_t engineNanoseconds) const;
    void SetTime(float seconds);
    // The whole length of the loaded source, in seconds.
    float Length() const;
    bool Loop() const { return loop_.load(); }
    void SetLoop(bool loop);
    float Pitch() const { return pitch_.load(); }
    void SetPitch(float pitch);
    bool SourceLoaded() const;
    // A missing asset changes nothing.
    void LoadFile(const Engine::TextAsset* clip);
    void LoadFile(std::span<const uint8_t> clip);
    // A missing buffer unloads the source.
    void LoadAudioBuffer(const JuceAudioBuffer* clip, int32_t sampleRate);

    void SetVolume(float volume) override;
    void* GetNativePtr() const override { return Ptr(); }

    Util::RecursiveReaderWriterLock& Lock() const { return lock_; }

protected:
    void DisposeUnmanaged() override;

private:
    explicit JuceAudioSourcePlayer(Service::PlayerManager& owner);
    // Runs call(handle) with the read lock held, after the disposed check.
    template <typename Call> auto Read(Call call) const;

    mutable Util::RecursiveReaderWriterLock lock_;
    std::atomic<bool> loop_{false};
    std::atomic<float> pitch_{1};
};

} // namespace Sonvare::Audio
