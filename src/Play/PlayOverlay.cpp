// The play scene's pause panel, countdown and retry black screen.
#include "src/Play/PlayOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIFactory.h"
#include "src/Play/ThemeControllers.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Play {

namespace {

// Anchors at the parent's two corners with zero offsets make the rect cover its parent and follow
// it when the parent is resized.
void Stretch(Engine::RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

// Both anchors sit at the parent's centre, so `at` is an offset from that centre and the size
// delta is the rect's real size.
void Place(Engine::RectTransform* rect, Engine::Vector2 at, Engine::Vector2 size) {
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
}

// The pause button's two icons, white on clear: two bars (pause) and a left-pointing triangle (back).
std::shared_ptr<Engine::Sprite> Icon(bool pause) {
    constexpr int n = 64;
    Engine::PixelImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool on = false;
            if (pause) {
                on = y >= 12 && y < 52 && ((x >= 16 && x < 28) || (x >= 36 && x < 48));
            } else {
                // Tip at the left middle, base on the right.
                const int half = (x - 14) * 20 / 34;
                // The half height grows by 20 rows over 34 columns in whole numbers: 0 at x = 14,
                // 10 at x = 31, 19 at x = 47. The x >= 14 test is needed as well, since x = 13
                // also divides to 0 and would light a pixel left of the tip.
                on = x >= 14 && x < 48 && std::abs(y - 32) <= half;
            }
            if (on) {
                image.At(x, y) = Engine::Color32{255, 255, 255, 255};
            }
        }
    }
    return Engine::Sprite::Create(Engine::Texture2D::FromImage(image));
}

} // namespace

// Builds the whole overlay under one canvas and leaves the panel, countdown and warning inactive.
// After this, OnState records what the session announces and Sync carries it out frame by frame.
// The session is held by reference and must outlive the overlay.
PlayOverlay::PlayOverlay(PlaySession& session, Actions actions) : session_(session), actions_(std::move(actions)) {
    // An event system already in the scene is reused. One made here is not under the canvas, so
    // the destructor leaves it in place.
    if (Engine::FindObjectOfType<Engine::EventSystem>() == nullptr) {
        Engine::UIFactory::CreateEventSystem();
    }
    canvas_ = Engine::UIFactory::CreateCanvas("PlayOverlay");
    canvas_->SetSortingOrder(1000);
    Engine::Transform* root = canvas_->GetGameObject()->GetTransform();

    Engine::Image* dim = Engine::UIFactory::CreatePanel(root, {0, 0, 0, 0.6f});
    pausePanel_ = dim->GetGameObject();
    pausePanel_->SetName("PauseScreen");
    Stretch(dim->GetRectTransform());
    Engine::Label* title = Engine::UIFactory::CreateLabel(dim->GetTransform(), Translation::Lang::Get("play.pause.title"), 72);
    title->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(title->GetRectTransform(), {0, 220}, {900, 110});
    // The table points into the member actions_, because the constructor's parameter has been
    // moved from by now. The pointers stay good since the overlay can be neither copied nor moved.
    const std::pair<const char*, std::function<void()>*> buttons[] = {
        {"play.pause.resume", &actions_.Resume}, {"General.Retry", &actions_.Retry}, {"play.pause.quit", &actions_.Quit}};
    // The three buttons stand 120 apart, at y = 40, -80 and -200.
    float y = 40;
    for (const auto& [key, action] : buttons) {
        Engine::Button* button = Engine::UIFactory::CreateButton(dim->GetTransform(), Translation::Lang::Get(key));
        button->GetGameObject()->SetName(key);
        Place(button->GetGameObject()->GetRectTransform(), {0, y}, {420, 84});
        // The handler keeps a pointer and looks at the action when clicked, so an empty action
        // makes the button do nothing instead of throwing.
        button->OnClick().Subscribe([action = action] {
            if (*action) {
                (*action)();
            }
        });
        y -= 120;
    }
    pausePanel_->SetActive(false);

    // The pause button, its sprites following the song's state under every theme.
    pauseSprites_.fill(Icon(true));
    // All seven theme slots get the same icon, so a change of theme keeps the button's picture and
    // only the song's state swaps it.
    backSprites_.fill(Icon(false));
    Engine::Button* pause = Engine::UIFactory::CreateButton(root, "");
    pauseButton_ = pause->GetGameObject();
    pauseButton_->SetName("PauseButton");
    {
        Engine::RectTransform* rect = pauseButton_->GetRectTransform();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetSizeDelta({88, 88});
        rect->SetAnchoredPosition({70, -70});
    }
    // The component gets its sprites from Sync: pauseState_ starts at -1, which matches neither
    // state, so the first Sync fills them in.
    pauseTheme_ = pauseButton_->AddComponent<ImageSpriteThemeController>();
    pause->OnClick().Subscribe([this] { session_.ClickPause(); });

    countdown_ = Engine::UIFactory::CreateLabel(root, "", 160);
    countdown_->GetGameObject()->SetName("CountDown");
    countdown_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(countdown_->GetRectTransform(), {0, 0}, {600, 240});
    // Over the field: dark grey on the Light theme's bright background, else white.
    countdown_->GetGameObject()->AddComponent<LabelTextThemeController>();
    countdown_->GetGameObject()->SetActive(false);

    autoPlayWarning_ = Engine::UIFactory::CreateLabel(root, Translation::Lang::Get("play.autoplay.warning"), 36);
    autoPlayWarning_->GetGameObject()->SetName("AutoPlayWarning");
    autoPlayWarning_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(autoPlayWarning_->GetRectTransform(), {0, -300}, {1400, 60});
    autoPlayWarning_->GetGameObject()->SetActive(false);

    blackScreen_ = Engine::UIFactory::CreatePanel(root, {0, 0, 0, 1});
    blackScreen_->GetGameObject()->SetName("BlackScreen");
    Stretch(blackScreen_->GetRectTransform());
    // The black panel covers the pause button and the pause panel's buttons, so it must not take
    // clicks, even while it is fully dark.
    blackScreen_->SetRaycastTarget(false);
    // The field appears from black when the play starts.
    OnState(PlaySession::Animator::Summary, "PlayEnterAni");
}

// Everything the constructor placed under the canvas goes with it, including the button handlers
// that point into this object.
PlayOverlay::~PlayOverlay() { Engine::Object::Destroy(canvas_->GetGameObject()); }

bool PlayOverlay::PausePanelShown() const { return pausePanel_->ActiveSelf(); }

// An inactive pause button does not count, even when the point lies in its rectangle.
bool PlayOverlay::IsOverControl(Engine::Vector2 screenPoint) const {
    if (PausePanelShown()) {
        return true;
    }
    return pauseButton_->ActiveInHierarchy() &&
           Engine::RectTransformUtility::RectangleContainsScreenPoint(pauseButton_->GetRectTransform(), screenPoint,
                                                                      nullptr);
}

void PlayOverlay::ShowAutoPlayWarning() {
    autoPlayWarningLeft_ = AutoPlayWarningSeconds;
    autoPlayWarning_->GetGameObject()->SetActive(true);
}

bool PlayOverlay::AutoPlayWarningShown() const { return autoPlayWarning_->GetGameObject()->ActiveSelf(); }

const std::string& PlayOverlay::CountdownText() const { return countdown_->Text(); }

// Fades are only aimed here, by setting a target and a speed; Sync moves black_. A state without a
// branch is ignored.
void PlayOverlay::OnState(PlaySession::Animator animator, std::string_view state) {
    using A = PlaySession::Animator;
    if ((animator == A::Summary && state == "HidePlayUI") || (animator == A::PauseScreen && state == "ShowPausePanel")) {
        pausePanel_->SetActive(true);
    } else if (animator == A::PauseScreen && (state == "HidePausePanel" || state == "HidePausePanelFast")) {
        pausePanel_->SetActive(false);
    } else if (animator == A::Retry && (state == "BlackScreenShow" || state == "SoftRetryAni")) {
        blackTarget_ = 1.0f;
        // Fully black a little before the field is rebuilt behind it; a retry joined partway
        // starts as dark as the fade would be by then.
        constexpr float BlackAt = 0.8f;
        // With a retry animation of 1 s the speed is 1 / 0.8 = 1.25 per second, so black is
        // reached after 0.8 s. The lower bound keeps an animation of zero length from dividing by
        // zero.
        blackSpeed_ = 1.0f / std::max(BlackAt * session_.RetryAnimationSeconds(), 1e-3f);
        // A retry joined at 0.4 starts at 0.4 / 0.8 = 0.5. Taking the larger value keeps a screen
        // that is already darker from jumping lighter.
        black_ = std::max(black_, std::min(1.0f, session_.RetryStartedAt() / BlackAt));
    } else if (animator == A::Summary && state == "PlayEnterAni") {
        // The fade starts from the present darkness: at 2 per second, full black takes 0.5 s and
        // half black 0.25 s.
        blackTarget_ = 0.0f;
        blackSpeed_ = 1.0f / EnterFadeSeconds;
    }
}

void PlayOverlay::Sync(float deltaTime) {
    const int state = session_.Core().Song().IsPlaying() ? 1 : 0;
    // Sprites and theme are set again only when the song starts or stops, not on each frame.
    if (state != pauseState_) {
        pauseState_ = state;
        pauseTheme_->Sprites = state == 1 ? pauseSprites_ : backSprites_;
        pauseTheme_->SetTheme();
    }
    const auto* events = Engine::FindObjectOfType<Engine::EventSystem>();
    // The session learns each frame whether the button is still selected; without an event system
    // it counts as not selected.
    session_.PauseBtn().Update(events != nullptr && events->CurrentSelectedGameObject() == pauseButton_);
    if (black_ < blackTarget_) {
        // Clamping to the target stops a long frame from overshooting, which would make the alpha
        // swing around it.
        black_ = std::min(blackTarget_, black_ + blackSpeed_ * deltaTime);
    } else if (black_ > blackTarget_) {
        black_ = std::max(blackTarget_, black_ - blackSpeed_ * deltaTime);
    }
    blackScreen_->SetColor({0, 0, 0, black_});
    blackScreen_->GetGameObject()->SetActive(black_ > 0.0f);
    if (autoPlayWarningLeft_ > 0.0f) {
        // The alpha stays at 1 until 0.5 s are left, then falls: 0.25 s left gives 0.5. At zero
        // the label is switched off.
        autoPlayWarningLeft_ -= deltaTime;
        // Fades over its last half second.
        autoPlayWarning_->SetColor({1, 0.85f, 0.4f, std::clamp(autoPlayWarningLeft_ / 0.5f, 0.0f, 1.0f)});
        if (autoPlayWarningLeft_ <= 0.0f) {
            autoPlayWarning_->GetGameObject()->SetActive(false);
        }
    }
    const bool counting = session_.CountdownActive();
    if (countdown_->GetGameObject()->ActiveSelf() != counting) {
        countdown_->GetGameObject()->SetActive(counting);
    }
    if (counting) {
        // Rounding up shows 2.4 s left as "3". The floor of 1 below keeps "0" off the screen if
        // the countdown is still active with nothing left.
        const int seconds = static_cast<int>(std::ceil(session_.CountdownLeft()));
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            countdown_->SetText(std::to_string(std::max(seconds, 1)));
        }
    } else {
        // Forgetting the shown number makes the next countdown write its text even if it begins
        // with the same second.
        shownSeconds_ = -1;
    }
}

} // namespace Play
