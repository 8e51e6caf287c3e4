// Fool::FoolBGM: the eat game's two music loops — the calm intro, and the lively drop that plays
// while the player eats. The drop is a KSO song decoded whole on a worker thread; until it is
// there the scene shows its loading state (Ready() false).
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace Audio {
class FullSongDecode;
}
namespace Sonvare::Audio {
class JuceAudioBuffer;
class JuceAudioSourcePlayer;
class JuceKSOSourcePlayer;
} // namespace Sonvare::Audio
namespace Sonvare::Service {
class PlayerManager;
}

namespace Fool {

class FoolBGM : public Engine::Behaviour {
public:
    // Content paths: the intro (an encoded audio file) and the drop (a KSO song).
    std::string Intro = "Fool/Intro";
    std::string Drop = "Fool/Drop";
    // The players' manager; the process's one unless set before the object wakes.
    Sonvare::Service::PlayerManager* Manager = nullptr;

    FoolBGM();
    ~FoolBGM() override;

    // Null until loaded (the drop until its decode is done; null for good after a failure).
    Sonvare::Audio::JuceAudioSourcePlayer* IntroPlayer() const { return intro_.get(); }
    Sonvare::Audio::JuceAudioSourcePlayer* DropPlayer() const { return drop_.get(); }
    Sonvare::Audio::JuceAudioBuffer* DropBuffer() const { return buffer_.get(); }
    // The decode has ended (decoded or failed).
    bool Ready() const { return ready_; }
    // The decode's failure, empty without one.
    const std::string& Error() const { return error_; }

    void PlayIntro();
    void PauseIntro();
    void StopIntro();
    void PlayDrop();
    void PauseDrop();
    void StopDrop();
    bool DropIsPlaying() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FinishDecode();

    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> intro_;
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> ksoPlayer_;
    std::unique_ptr<Audio::FullSongDecode> decode_;
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> buffer_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> drop_;
    bool ready_ = false;
    std::string error_;
};

} // namespace Fool
