// The audio players' rows of the generated accessor table.
#include "src/Tweska/Audio/AudioMembers.h"

#include "src/Tweska/CodeGen/GeneratedAccessors.h"

namespace Tweska::Members {

// Adds the Volume and VolumeWeight rows of the three audio player descriptions to the shared
// accessor table, once per program run.
void RegisterAudioAccessors() {
    // The initialiser of a function-local static runs once even with concurrent callers, so
    // repeated calls register nothing twice.
    static const bool registered = [] {
        using CodeGen::GeneratedAccessors;
        GeneratedAccessors::Register(JuceAudioSourcePlayer::Volume);
        GeneratedAccessors::Register(JuceAudioSourcePlayer::VolumeWeight);
        GeneratedAccessors::Register(JuceKSOSourcePlayer::Volume);
        GeneratedAccessors::Register(JuceKSOSourcePlayer::VolumeWeight);
        GeneratedAccessors::Register(IJuceAudioPlayer::Volume);
        GeneratedAccessors::Register(IJuceAudioPlayer::VolumeWeight);
        return true;
    }();
    (void)registered;
}

} // namespace Tweska::Members
