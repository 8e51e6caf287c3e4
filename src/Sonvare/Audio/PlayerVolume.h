// Sonvare::Audio::PlayerVolume: the volume state every player keeps for the player manager.
#pragma once

#include "src/Sonvare/Audio/IJuceAudioPlayer.h"
#include "src/Sonvare/Util/RecursiveReaderWriterLock.h"

#include <atomic>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

// The stored volume, its weight, mute, the preset followed and the tag of one player. The player
// sends the gain to its native side in SetVolume; a weight or mute change sends it again through
// SetVolume, under the player's read lock when it has one, and a preset change asks the owner.
class PlayerVolume : public IJuceAudioPlayer {
public:
    float Volume() const override { return volume_.load(); }
    float VolumeWeight() const override { return volumeWeight_.load(); }
    void SetVolumeWeight(float weight) override;
    bool Mute() const override { return mute_.load(); }
    void SetMute(bool mute) override;
    Model::VolumePreset VolumePreset() const override { return volumePreset_.load(); }
    void SetVolumePreset(Model::VolumePreset preset) override;
    Model::AudioTag Tag() const override { return tag_.load(); }
    void SetTag(Model::AudioTag tag) override { tag_.store(tag); }

protected:
    // lock: the player's lock (kept by the player, may be constructed later), or null for none.
    PlayerVolume(Service::PlayerManager& owner, Model::VolumePreset preset, Util::RecursiveReaderWriterLock* lock)
        : owner_(owner), lock_(lock), volumePreset_(preset) {}

    // Stores the volume and returns the native gain it makes with the weight and mute.
    float StoreVolume(float volume) {
        volume_.store(volume);
        return PlayerGain(volume, volumeWeight_.load(), mute_.load());
    }
    Service::PlayerManager& Owner() const { return owner_; }

private:
    // Runs store, then SetVolume(Volume()), under the read lock when there is one.
    template <typename Store> void Resend(Store store);

    Service::PlayerManager& owner_;
    Util::RecursiveReaderWriterLock* lock_;
    std::atomic<float> volume_{1};
    std::atomic<float> volumeWeight_{1};
    std::atomic<bool> mute_{false};
    std::atomic<Model::VolumePreset> volumePreset_;
    std::atomic<Model::AudioTag> tag_{Model::AudioTag::None};
};

} // namespace Sonvare::Audio
