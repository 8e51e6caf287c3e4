// The promotional soundtrack on a libSonvare song player.
#include "src/PV/PVSoundtrack.h"

#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include "src/Quenta/ResourceManager/ResManager.h"

#include "engine/content/Assets.h"

namespace PV {

// Adapts a libSonvare source player to the soundtrack interface that PVController drives. The
// constructor obtains the player, Load gives it a source, and the other methods forward to it
// until the destructor disposes of it.
SonvareSoundtrack::SonvareSoundtrack(Sonvare::Service::PlayerManager* manager)
    : player_((manager ? *manager : Sonvare::Service::PlayerManager::Instance())
                  .CreateJuceAudioSourcePlayer(Sonvare::Model::VolumePreset::BGMVolume, 0.0f)) {}

SonvareSoundtrack::~SonvareSoundtrack() {
    if (player_)
        player_->Dispose();
}

bool SonvareSoundtrack::Load(const std::string& path) {
    const auto clip = Quenta::ResManager::Instance().Load<Engine::TextAsset>(
        "resources:///" + path, Quenta::ResUsage::Temp(0), Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    if (!clip)
        return false;
    // Reached only when the asset exists; a sound that cannot be decoded shows up in SourceLoaded
    // below.
    player_->LoadFile(clip.get());
    player_->SetLoop(false);
    return player_->SourceLoaded();
}

void SonvareSoundtrack::Play() {
    // Restart, not a resume, because the interface promises playback from the start.
    player_->Restart(false);
}

void SonvareSoundtrack::Stop() {
    player_->Stop();
}

bool SonvareSoundtrack::IsPlaying() const {
    return player_->IsPlaying();
}

float SonvareSoundtrack::Time() const {
    return player_->Time();
}

} // namespace PV
