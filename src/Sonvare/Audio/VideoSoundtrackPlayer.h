// Sonvare::Audio::VideoSoundtrackPlayer: plays a video's sound through a libSonvare source player,
// whose clock the video's pictures follow.
#pragma once

#include "engine/video/VideoAudioOutput.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

#include <memory>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Sonvare::Audio {

// A video player's audio output (give it to Engine::VideoPlayer::SetAudioOutput): the clip's sound
// goes into a decoded buffer played by a source player of the manager, registered with the music
// volume preset, so the player follows the music volume, mute and fades like any music player.
class VideoSoundtrackPlayer final : public Engine::IVideoAudioOutput {
public:
    explicit VideoSoundtrackPlayer(Service::PlayerManager& manager, float initialGain = 1);
    ~VideoSoundtrackPlayer() override;

    void Load(std::vector<float> interleaved, int channels, int sampleRate) override;
    void Play() override;
    void Pause() override;
    void Seek(double seconds) override;
    double Time() const override;

    // The source player, for volume and fades.
    JuceAudioSourcePlayer& Player() { return *player_; }

private:
    std::unique_ptr<JuceAudioSourcePlayer> player_;
    std::unique_ptr<JuceAudioBuffer> buffer_;
};

} // namespace Sonvare::Audio
