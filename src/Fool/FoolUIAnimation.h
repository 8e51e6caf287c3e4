// Fool::FoolUIAnimation: the animation of a result panel of the eat game, played each time the
// panel is enabled (from its initial state). The success panel says "delicious", shows the
// character, hands control back to the game 2.5 s after it was enabled and hides itself with the
// intro music 0.5 s later; the fail panel stops the music and fades in to stay.
#pragma once

#include "engine/core/Component.h"
#include "src/Fool/FoolGame.h"

#include <functional>

namespace Engine {
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace Engine

namespace Fool {

class FoolBGM;

class FoolUIAnimation : public Engine::Behaviour {
public:
    FoolGame::Status BindStatus = FoolGame::Status::Succeed;
    FoolBGM* BGM = nullptr;
    Engine::CanvasGroup* CanvasGroup = nullptr;
    Engine::RectTransform* Character = nullptr;
    Engine::Image* CharacterImage = nullptr;
    Engine::Image* Background = nullptr;
    Engine::Image* Cover = nullptr;
    Engine::Label* MainWord = nullptr;
    // The success panel's hand-back (the game's SetPreparing).
    std::function<void()> HandBack;

    // Seconds since the panel was enabled.
    float Elapsed() const { return elapsed_; }
    // Shows the panel as it is t seconds into its animation (events not run).
    void Pose(float t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
    int eventsRun_ = 0;
};

} // namespace Fool
