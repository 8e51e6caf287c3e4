// Sonvare::Audio::JuceSoundPlayer: plays sound effects once each, overlapping.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Audio/IJuceAudioPlayer.h"

#include <atomic>
#include <memory>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

class JuceAudioBuffer;
class JuceAudioFormatReader;

// A one-shot player registered with the player manager (preset SndVolume). Each Play starts a voice
// from the next audio block, mixed with those still sounding. No lock; used from the main thread.
class JuceSoundPlayer : public Common::Native::DisposableNativeObject, public IJuceAudioPlayer {
public:
    // Creates the native player and registers it, which sets its Volume to the SndVolume preset.
    static std::unique_ptr<JuceSoundPlayer> Create(Service::PlayerManager& owner,
                                                   float initialAudioSourcePlayerGain);
    ~JuceSoundPlayer() override;

    // Play once; a disposed reader or buffer fails before any native call.
    void Play(const JuceAudioFormatReader& reader);
    void Play(const JuceAudioBuffer& buffer);

    float Volume() const override { return volume_.load(); }
    void SetVolume(float volume) override;
    float VolumeWeight() const override { return volumeWeight_.load(); }
    void SetVolumeWeight(float weight) override;
    bool Mute() const override { return mute_.load(); }
    void SetMute(bool mute) override;
    Model::VolumePreset VolumePreset() const override { return volumePreset_.load(); }
    void SetVolumePreset(Model::VolumePreset preset) override;
    Model::AudioTag Tag() const override { return tag_.load(); }
    void SetTag(Model::AudioTag tag) override { tag_.store(tag); }
    void* GetNativePtr() const override { return Ptr(); }

protected:
    // Unregisters first, then destroys the native player.
    void DisposeUnmanaged() override;

private:
    explicit JuceSoundPlayer(Service::PlayerManager& owner);

    Service::PlayerManager& owner_;
    std::atomic<float> volume_{1};
    std::atomic<float> volumeWeight_{1};
    std::atomic<bool> mute_{false};
    std::atomic<Model::VolumePreset> volumePreset_{Model::VolumePreset::SndVolume};
    std::atomic<Model::AudioTag> tag_{Model::AudioTag::None};
};

} // namespace Sonvare::Audio
