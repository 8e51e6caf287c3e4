// The volume state shared by the players: weight, mute and preset changes.
#include "src/Sonvare/Audio/PlayerVolume.h"

#include "src/Sonvare/Service/PlayerManager.h"

#include <optional>

namespace Sonvare::Audio {

template <typename Store> void PlayerVolume::Resend(Store store) {
    std::optional<Util::ReadLock> hold;
    if (lock_ != nullptr) {
        hold.emplace(*lock_);
    }
    store();
    SetVolume(volume_.load());
}

void PlayerVolume::SetVolumeWeight(float weight) {
    Resend([&] { volumeWeight_.store(weight); });
}

void PlayerVolume::SetMute(bool mute) {
    Resend([&] { mute_.store(mute); });
}

void PlayerVolume::SetVolumePreset(Model::VolumePreset preset) {
    volumePreset_.store(preset);
    owner_.UpdateVolume(*this);
}

} // namespace Sonvare::Audio
