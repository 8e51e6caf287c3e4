// Names of the player tags and volume presets.
#include "src/Sonvare/Model/AudioTag.h"

namespace Sonvare::Model {

// Gives tags and presets their fixed names. The views point at string literals, so they stay valid
// for the whole run.
std::string_view ToString(AudioTag tag) {
    switch (tag) {
    case AudioTag::None:
        return "None";
    case AudioTag::GamePlay:
        return "GamePlay";
    }
    // Reached only by a value that is no enumerator, such as a cast from 2.
    return "?";
}

std::string_view ToString(VolumePreset preset) {
    switch (preset) {
    case VolumePreset::Unmanaged:
        return "Unmanaged";
    case VolumePreset::BGMVolume:
        return "BGMVolume";
    case VolumePreset::SndVolume:
        return "SndVolume";
    case VolumePreset::UIVolume:
        return "UIVolume";
    }
    return "?";
}

} // namespace Sonvare::Model
