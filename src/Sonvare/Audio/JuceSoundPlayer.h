// Sonvare::Audio::JuceSoundPlayer: plays sound effects once each, overlapping.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Audio/PlayerVolume.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

class JuceAudioBuffer;
class JuceAudioFormatReader;

// A one-shot player registered with the player manager (preset SndVolume). Each Play starts a voice
// from the next audio block, mixed with those still sounding. No lock; used from the main thread.
class JuceSoundPlayer : public Common::Native::DisposableNativeObject, public PlayerVolume {
public:
    // Creates the native player and registers it, which sets its Volume to the SndVolume preset.
    static std::unique_ptr<JuceSoundPlayer> Create(Service::PlayerManager& owner,
                                                   float initialAudioSourcePlayerGain);
    ~JuceSoundPlayer() override;

    // Play once; a disposed reader or buffer fails before any native call.
    void Play(const JuceAudioFormatReader& reader);
    void Play(const JuceAudioBuffer& buffer);
    // Play once so that the first sample reaches the speaker at steadyNanos (libSonvare's steady
    // clock: Engine::Clock::ToSteadyNanoseconds of an engine instant); an instant already past
    // starts at once.
    void PlayAt(const JuceAudioBuffer& buffer, std::int64_t steadyNanos);

    void SetVolume(float volume) override;
    void* GetNativePtr() const override { return Ptr(); }

protected:
    // Unregisters first, then destroys the native player.
    void DisposeUnmanaged() override;

private:
    explicit JuceSoundPlayer(Service::PlayerManager& owner);

};

} // namespace Sonvare::Audio
