// Looping background music of a scene.
#include "src/Audio/BGMPlayer.h"

#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

namespace Audio {

// Creates, starts and disposes of one looping player over the component's life. OnDestroy and the
// destructor both dispose of it; OnDestroy also clears the pointer, so the destructor does not do
// it again.
BGMPlayer::~BGMPlayer() {
    if (player_) {
        player_->Dispose();
    }
}

void BGMPlayer::Awake() {
    auto& manager = Manager != nullptr ? *Manager : Sonvare::Service::PlayerManager::Instance();
    player_ = manager.CreateJuceAudioSourcePlayer(0.0f);
    // Without a Clip nothing is loaded, yet the calls below still run.
    if (Clip) {
        player_->LoadFile(std::span<const std::uint8_t>(*Clip));
    }
    player_->SetLoop(true);
    player_->Play(false);
    player_->SetTime(InitialPosition);
}

void BGMPlayer::OnDestroy() {
    if (player_) {
        player_->Dispose();
        player_.reset();
    }
}

} // namespace Audio
