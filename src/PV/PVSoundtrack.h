// PV::SonvareSoundtrack: the promotional clip's soundtrack on a libSonvare song player of the music
// volume preset, starting silent at gain 0 until its registration gives it the music volume.
#pragma once

#include "src/PV/PVController.h"

#include <memory>

namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace PV {

class SonvareSoundtrack final : public IPVSoundtrack {
public:
    // manager owns the player (the process's manager unless given).
    explicit SonvareSoundtrack(Sonvare::Service::PlayerManager* manager = nullptr);
    ~SonvareSoundtrack() override;

    // The content sound at path (any extension), not looping; false when there is none or it
    // cannot be decoded.
    bool Load(const std::string& path) override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    // Seconds played, at the speaker.
    float Time() const;
    Sonvare::Audio::JuceAudioSourcePlayer& Player() const { return *player_; }

private:
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> player_;
};

} // namespace PV
