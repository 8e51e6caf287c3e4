// Sonvare::Model::AudioTag and VolumePreset: what a player is for, and whose volume setting it follows.
#pragma once

#include <cstdint>
#include <string_view>

namespace Sonvare::Model {

// Marks players the pause guard leaves alone (the song of a running play).
enum class AudioTag : int32_t { None = 0, GamePlay = 1 };

// The settings volume a player follows; Unmanaged players keep whatever volume they are given.
enum class VolumePreset : int32_t { Unmanaged = 0, BGMVolume = 1, SndVolume = 2, UIVolume = 3 };

// "None", "GamePlay"; "BGMVolume"...: the names for logs and errors.
std::string_view ToString(AudioTag tag);
std::string_view ToString(VolumePreset preset);

} // namespace Sonvare::Model
