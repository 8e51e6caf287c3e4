// Util::AudioAnimationUtils: volume fades of the audio players: one player to its preset's volume,
// and every player but the sound-effect players in, out or to a factor. Main thread.
#pragma once

namespace Sonvare::Audio {
class IJuceAudioPlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace Util {

// Each fade is an animator of its own, started at once and driven by the instant-animator driver
// on unscaled time with the quad-in ease. A fade writes to its player only while that player is
// still registered with the manager, so a player disposed during a fade is never touched. The
// manager must outlive the fades it started (the process's manager lives to the end).
struct AudioAnimationUtils {
    // Animates the player's Volume from its current value to its preset's current volume over
    // duration seconds; a player of the Unmanaged preset is left alone.
    static void TweskaToCurrentVolume(Sonvare::Audio::IJuceAudioPlayer& player, float duration);
    static void TweskaToCurrentVolume(Sonvare::Service::PlayerManager& manager,
                                      Sonvare::Audio::IJuceAudioPlayer& player, float duration);
    // VolumeWeight of every registered player except sound-effect players to 1, 0 or factor over
    // 0.5 s, from a snapshot of the players now.
    static void FadeInAllAudios();
    static void FadeOutAllAudios();
    static void FadeAllAudiosMultiply(float factor);
    static void FadeAllAudiosMultiply(Sonvare::Service::PlayerManager& manager, float factor);
};

} // namespace Util
