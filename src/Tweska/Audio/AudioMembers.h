// Tweska::Members: descriptions of the audio players' animatable members, with their generated accessors.
#pragma once

#include "src/Sonvare/Audio/IJuceAudioPlayer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Tweska::Members {

// Setting either re-sends the player's gain to the audio library. A player animated under the
// interface uses the interface's rows, under its class the class's own.
struct JuceAudioSourcePlayer {
    static constexpr auto Volume = TWESKA_PROPERTY(Sonvare::Audio::JuceAudioSourcePlayer, Volume);
    static constexpr auto VolumeWeight = TWESKA_PROPERTY(Sonvare::Audio::JuceAudioSourcePlayer, VolumeWeight);
};

struct JuceKSOSourcePlayer {
    static constexpr auto Volume = TWESKA_PROPERTY(Sonvare::Audio::JuceKSOSourcePlayer, Volume);
    static constexpr auto VolumeWeight = TWESKA_PROPERTY(Sonvare::Audio::JuceKSOSourcePlayer, VolumeWeight);
};

struct IJuceAudioPlayer {
    static constexpr auto Volume = TWESKA_PROPERTY(Sonvare::Audio::IJuceAudioPlayer, Volume);
    static constexpr auto VolumeWeight = TWESKA_PROPERTY(Sonvare::Audio::IJuceAudioPlayer, VolumeWeight);
};

// Registers the players' generated accessors once (later calls do nothing).
void RegisterAudioAccessors();

namespace Detail {
// Whatever names the players' members above has their accessors in the table too.
inline const bool AudioAccessorsRegistered = (RegisterAudioAccessors(), true);
} // namespace Detail

} // namespace Tweska::Members
