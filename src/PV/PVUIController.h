// PV::PVUIController: the promotional-video scene before its clip: a rain ambience fades in, the
// player's first tap plays the enter animation, which wakes the clip's controller and fades the
// rain out.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine
namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace PV {

class PVUIController : public Engine::Behaviour {
public:
    static constexpr const char* EnterState = "PVEnterAni";
    static constexpr const char* RevealEnterState = "PVRevealEnterAni";

    Engine::Animator* EnterAnimator = nullptr;
    // The object carrying the PVController, inactive until the enter animation asks for it.
    Engine::GameObject* PVController = nullptr;
    // The rain ambience (a content sound path).
    std::string RainClip;
    // The manager of the rain's player; the process's one unless set (before the object wakes).
    Sonvare::Service::PlayerManager* Manager = nullptr;

    // Bound to the scene's tap: only the first counts.
    void Click();
    // Animation event: wakes the clip's controller.
    void StartPV();
    // Animation event: the rain's volume to 0 over 1 s.
    void FadeOutRainSound();
    Sonvare::Audio::JuceAudioSourcePlayer* RainPlayer() const { return rain_.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> rain_;
    bool clicked_ = false;
};

// Registers the scene "PVScene": the clip's screen, the tap, the rain and the enter animations.
void RegisterPVScene();

} // namespace PV
