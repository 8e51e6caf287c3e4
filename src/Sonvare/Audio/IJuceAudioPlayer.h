// Sonvare::Audio::IJuceAudioPlayer: what every audio player offers the player manager.
#pragma once

#include "src/Sonvare/Model/AudioTag.h"

namespace Sonvare::Audio {

// The contract of every player: its volume and its parts, the preset it follows, its tag, and its
// native handle. Players are registered with the player manager from construction to disposal.
class IJuceAudioPlayer {
public:
    virtual ~IJuceAudioPlayer() = default;

    // The stored volume, never the gain sent to the native side.
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // A caller's multiplier of the volume, 1 by default.
    virtual float VolumeWeight() const = 0;
    virtual void SetVolumeWeight(float weight) = 0;
    virtual bool Mute() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual Model::VolumePreset VolumePreset() const = 0;
    virtual void SetVolumePreset(Model::VolumePreset preset) = 0;
    virtual Model::AudioTag Tag() const = 0;
    virtual void SetTag(Model::AudioTag tag) = 0;
    // The native handle, without the disposed check.
    virtual void* GetNativePtr() const = 0;

protected:
    IJuceAudioPlayer() = default;
    IJuceAudioPlayer(const IJuceAudioPlayer&) = default;
    IJuceAudioPlayer& operator=(const IJuceAudioPlayer&) = default;
};

// The native gain of a player: VolumeWeight × Volume, or 0 when muted.
inline float PlayerGain(float volume, float weight, bool mute) {
    return mute ? 0.0f : weight * volume;
}

} // namespace Sonvare::Audio
