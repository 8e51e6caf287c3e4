// Engine::IVideoAudioOutput: where a video player sends its clip's sound, and whose clock it follows.
#pragma once

#include <vector>

namespace Engine {

// Plays a video's sound track and tells how far it has played. A video player with an output
// shows the picture of the output's time, so the picture follows the sound however the device
// paces it. The engine has no sound of its own: the game's audio layer implements this (over
// libSonvare's source players). Main thread only, except Load.
class IVideoAudioOutput {
public:
    virtual ~IVideoAudioOutput() = default;
    // Takes the clip's whole sound: channels × frames interleaved floats at sampleRate. Called on
    // the player's decoding thread while it prepares, before any other call for that clip; may
    // throw to refuse the sound.
    virtual void Load(std::vector<float> interleaved, int channels, int sampleRate) = 0;
    // Starts or continues from the current position.
    virtual void Play() = 0;
    // Stops, keeping the position.
    virtual void Pause() = 0;
    // Moves to seconds of the sound.
    virtual void Seek(double seconds) = 0;
    // Seconds of the sound at the speaker now.
    virtual double Time() const = 0;
};

} // namespace Engine
