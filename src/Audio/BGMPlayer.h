// Audio::BGMPlayer: a scene component that loops a background-music file from a chosen position.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace Audio {

// When it wakes: a song player (initial gain 0, the background-music volume preset) loaded with
// Clip, looping, playing, moved to InitialPosition. Destroyed with the component.
class BGMPlayer : public Engine::Behaviour {
public:
    BGMPlayer() = default;
    BGMPlayer(std::shared_ptr<const std::vector<std::uint8_t>> clip, float initialPosition,
              Sonvare::Service::PlayerManager* manager = nullptr)
        : Clip(std::move(clip)), InitialPosition(initialPosition), Manager(manager) {}
    ~BGMPlayer() override;

    // The bytes of an encoded audio file (set before the object wakes).
    std::shared_ptr<const std::vector<std::uint8_t>> Clip;
    // Seconds.
    float InitialPosition = 0;
    // The manager that owns the player; the process's one unless set.
    Sonvare::Service::PlayerManager* Manager = nullptr;

    Sonvare::Audio::JuceAudioSourcePlayer* Player() const { return player_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> player_;
};

} // namespace Audio
