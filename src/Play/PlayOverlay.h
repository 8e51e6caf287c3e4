// Play::PlayOverlay: the play scene's screens over the field: the pause panel, the resume countdown and the black screen of retries.
#pragma once

#include "engine/core/Math.h"
#include "src/Play/PlaySession.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
class Canvas;
class GameObject;
class Image;
class Label;
class Sprite;
} // namespace Engine

namespace Play {

class ImageSpriteThemeController;

// Follows the session's animator states: "HidePlayUI" shows the pause panel ("Resume", "Retry",
// "Quit"), "HidePausePanel" / "HidePausePanelFast" hide it, the countdown shows the seconds left,
// "BlackScreenShow" / "SoftRetryAni" fade the black screen in within the retry's black-screen time
// and "PlayEnterAni" fades it out over half a second.
class PlayOverlay {
public:
    struct Actions {
        std::function<void()> Resume;
        std::function<void()> Retry;
        std::function<void()> Quit;
    };
    static constexpr float EnterFadeSeconds = 0.5f;

    PlayOverlay(PlaySession& session, Actions actions);
    ~PlayOverlay();
    PlayOverlay(const PlayOverlay&) = delete;
    PlayOverlay& operator=(const PlayOverlay&) = delete;

    void OnState(PlaySession::Animator animator, std::string_view state);
    // Once a frame, after the session's frame.
    void Sync(float deltaTime);

    // Under AutoPlay a press restarts the warning that the play is not the player's (2 s).
    void ShowAutoPlayWarning();
    bool AutoPlayWarningShown() const;
    static constexpr float AutoPlayWarningSeconds = 2.0f;

    bool PausePanelShown() const;
    // Whether a screen point (pixels, origin bottom left) lies on one of the overlay's controls:
    // the pause button, or anywhere while the pause panel covers the screen.
    bool IsOverControl(Engine::Vector2 screenPoint) const;
    // The HUD's pause button (top left): the pause sprite while the song plays, else the back
    // sprite; a first tap arms it, a second one while it stays selected pauses.
    Engine::GameObject* PauseButtonObject() const { return pauseButton_; }
    bool PauseButtonShowsPause() const { return pauseState_ == 1; }
    float BlackScreenAlpha() const { return black_; }
    const std::string& CountdownText() const;

private:
    PlaySession& session_;
    Actions actions_;
    Engine::Canvas* canvas_ = nullptr;
    Engine::GameObject* pausePanel_ = nullptr;
    Engine::GameObject* pauseButton_ = nullptr;
    ImageSpriteThemeController* pauseTheme_ = nullptr;
    std::array<std::shared_ptr<Engine::Sprite>, 7> pauseSprites_{};
    std::array<std::shared_ptr<Engine::Sprite>, 7> backSprites_{};
    int pauseState_ = -1;
    Engine::Label* countdown_ = nullptr;
    Engine::Image* blackScreen_ = nullptr;
    Engine::Label* autoPlayWarning_ = nullptr;
    float autoPlayWarningLeft_ = 0;
    float black_ = 1.0f;
    float blackTarget_ = 1.0f;
    float blackSpeed_ = 0.0f;
    int shownSeconds_ = -1;
};

} // namespace Play
