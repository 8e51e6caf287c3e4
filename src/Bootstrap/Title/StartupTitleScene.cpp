// The splash and title objects with their timelines.
#include "src/Bootstrap/Title/StartupTitleScene.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/BGMPlayer.h"
#include "src/Bootstrap/Title/LaunchScreenBackground.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace Title {

namespace {

// A timeline whose pose is computed by a function of the time.
class FunctionTimeline final : public Engine::IAnimationTimeline {
public:
    FunctionTimeline(float length, std::function<void(float)> sample)
        : length_(length), sample_(std::move(sample)) {}
    float Length() const override { return length_; }
    void Sample(float time) override { sample_(time); }

private:
    float length_;
    std::function<void(float)> sample_;
};

// 0 before from, 1 after to, linear between.
float Ramp(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

// Fades in over [start, start + 0.6], holds, fades out over [end − 0.6, end].
float Window(float t, float start, float end) {
    return std::min(Ramp(t, start, start + 0.6f), 1 - Ramp(t, end - 0.6f, end));
}

// A graphic faded out is not drawn at all (the fade and the words cover the whole screen or
// much of it, and a transparent draw costs what an opaque one does).
void SetAlpha(Engine::Graphic* graphic, float alpha) {
    Engine::Color c = graphic->Color();
    c.a = alpha;
    graphic->SetColor(c);
    graphic->SetEnabled(alpha > 0);
}

Engine::Image* FullScreen(Engine::Transform* parent, const std::string& name, Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    go->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 position,
                    Engine::Vector2 box, Engine::Color color) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->GetRectTransform()->SetSizeDelta(box);
    label->GetRectTransform()->SetAnchoredPosition(position);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    return label;
}

} // namespace

StartupTitleObjects BuildStartupTitle(const std::string& firstScene, int testHour) {
    StartupTitleObjects objects;
    DeepLink::DeepLinkHandlerManager::SetSplashScreenDone([] { return LoginController::IsSplashScreenDone; });

    // ---- the title screen (inactive until the splash is through) ----
    Engine::Canvas* titleCanvas = Engine::UIFactory::CreateCanvas("TitleScreen");
    titleCanvas->SetSortingOrder(10);
    Engine::GameObject* title = titleCanvas->GetGameObject();
    title->SetActive(false);
    objects.TitleScreen = title;
    Engine::Transform* root = title->GetTransform();
    auto* background =
        Engine::GameObject::CreateUI("Background", root)->AddComponent<LaunchScreenBackground>();
    background->TestHour = testHour;
    background->GetGameObject()->AddComponent<ParallaxDaemonComponent>();
    // The pack holds the prologue's pictures only: the chapters' own title pictures fall back to them.
    title->AddComponent<LaunchScreenBackgroundSelector>()->Prologue = background->GetGameObject();
    Engine::Transform* layers = background->GetTransform();
    // The layers merged into one picture, drawn where they stand (behind them).
    Engine::GameObject* merged = Engine::GameObject::CreateUI("Merged", layers);
    merged->GetRectTransform()->SetSizeDelta({1920, 1080});
    background->Merged = merged->AddComponent<Engine::RawImage>();
    background->Merged->SetRaycastTarget(false);
    for (auto [slot, name] : {std::pair{&background->Bg, "Bg"}, std::pair{&background->Blur, "Blur"},
                              std::pair{&background->Ref, "Ref"}, std::pair{&background->Chara, "Chara"},
                              std::pair{&background->Fg, "Fg"}})
        *slot = FullScreen(layers, name, {1, 1, 1, 1});
    objects.Background = background;
    // The rain falls in front of the picture, behind the words.
    Engine::GameObject* rain = Engine::GameObject::CreateUI("Rain", root);
    rain->GetRectTransform()->SetSizeDelta({1920, 1080});
    background->Rain = rain->AddComponent<GraphicComponents::RainController>();
    // The title music, looped from its start once the title shows.
    background->BGM = "Music/Title";
    background->BGMStartTime = 0;
    background->BGMPlayer = background->GetGameObject()->AddComponent<Audio::BGMPlayer>();
    Engine::Label* logo = Text(root, "ORVANE", 150, {0, 150}, {1400, 200}, {1, 1, 1, 0});
    // The words over the picture (their text comes from the background, by key).
    Engine::GameObject* words = Engine::GameObject::CreateUI("Words", root);
    words->GetRectTransform()->SetSizeDelta({1920, 1080});
    Engine::Label* tagline = Text(words->GetTransform(), "", 46, {0, 10}, {1400, 70}, {1, 1, 1, 0});
    background->Words = {words->GetRectTransform()};
    background->WordContent = {"Title.Tagline"};
    Engine::Label* tap =
        Text(root, Translation::Lang::Get("Title.TapToStart"), 44, {0, -380}, {1200, 80}, {1, 1, 1, 0});
    // A dark shadow keeps the white texts readable over the bright day and evening pictures.
    for (Engine::Label* label : {logo, tagline, tap}) {
        auto* shadow = label->GetGameObject()->AddComponent<Engine::Outline>();
        shadow->SetEffectColor({0.04f, 0.06f, 0.14f, 0.55f});
        shadow->SetEffectDistance({3, -3});
    }
    Engine::Image* fade = FullScreen(root, "Fade", {0, 0, 0, 1});
    fade->SetRaycastTarget(false);

    auto* launch = title->AddComponent<LaunchScreenController>();
    launch->FirstScene = firstScene;
    auto* titleAnimator = title->AddComponent<Engine::Animator>();
    titleAnimator
        ->AddState("StartupAnimation",
                   std::make_shared<FunctionTimeline>(IntroLength,
                                                      [=](float t) {
                                                          SetAlpha(fade, 1 - Ramp(t, 0, 1.5f));
                                                          SetAlpha(logo, Ramp(t, 1.5f, 2.5f));
                                                          SetAlpha(tagline, Ramp(t, 2.0f, 3.0f));
                                                          SetAlpha(tap, Ramp(t, 2.5f, IntroLength));
                                                      }))
        .AddEvent(IntroLength, launch, &LaunchScreenController::Skiped);
    titleAnimator
        ->AddState("StartGame", std::make_shared<FunctionTimeline>(StartGameLength,
                                                                   [=](float t) {
                                                                       SetAlpha(fade,
                                                                                Ramp(t, 0, StartGameLength));
                                                                       SetAlpha(tap, 1 - Ramp(t, 0, 0.3f));
                                                                   }))
        .AddEvent(StartGameLength, launch, &LaunchScreenController::LoadFirstScene);
    launch->Animator = titleAnimator;
    objects.Launch = launch;
    objects.TitleAnimator = titleAnimator;

    // ---- the splash: the game's logo, the audio engine's, the photosensitivity warning ----
    Engine::Canvas* splashCanvas = Engine::UIFactory::CreateCanvas("Splash");
    splashCanvas->SetSortingOrder(20);
    Engine::GameObject* splash = splashCanvas->GetGameObject();
    Engine::Transform* s = splash->GetTransform();
    FullScreen(s, "Black", {0, 0, 0, 1});
    Engine::Label* gameLogo = Text(s, "ORVANE", 150, {0, 40}, {1400, 200}, {1, 1, 1, 0});
    Engine::Label* studio =
        Text(s, Translation::Lang::Get("Title.Studio"), 40, {0, -110}, {1400, 60}, {0.7f, 0.75f, 0.8f, 0});
    Engine::Label* audioLogo = Text(s, "SONVARE", 110, {0, 40}, {1400, 160}, {0.55f, 0.8f, 1, 0});
    Engine::Label* audioLine = Text(s, Translation::Lang::Get("Title.AudioEngine"), 40, {0, -90}, {1400, 60},
                                    {0.7f, 0.75f, 0.8f, 0});
    Engine::Label* warningTitle =
        Text(s, Translation::Lang::Get("PEWarning.Title"), 64, {0, 120}, {1600, 100}, {1, 0.8f, 0.3f, 0});
    Engine::Label* warning =
        Text(s, Translation::Lang::Get("PEWarning.Content"), 40, {0, -40}, {1500, 200}, {1, 1, 1, 0});
    warning->SetWrapping(true);

    // On a return to this scene (after a boss, say) the splash puts itself away as it wakes, which
    // is before it is told of the title: the title is shown here then.
    const bool returning = LoginController::Login;
    auto* login = splash->AddComponent<LoginController>();
    login->StartupAni = title;
    if (returning && title)
        title->SetActive(true);
    auto* splashAnimator = splash->AddComponent<Engine::Animator>();
    splashAnimator
        ->AddState("LoginAnimation",
                   std::make_shared<FunctionTimeline>(SplashLength,
                                                      [=](float t) {
                                                          const float first = Window(t, 0.2f, 2.0f),
                                                                      second = Window(t, 2.0f, 3.6f),
                                                                      third = Window(t, 3.7f, 6.5f);
                                                          SetAlpha(gameLogo, first);
                                                          SetAlpha(studio, first);
                                                          SetAlpha(audioLogo, second);
                                                          SetAlpha(audioLine, second);
                                                          SetAlpha(warningTitle, third);
                                                          SetAlpha(warning, third);
                                                      }))
        .AddEvent(AudioLogoShown, login, &LoginController::JuceLOGODone)
        .AddEvent(LogosDone, login, &LoginController::LOGODone)
        .AddEvent(SplashLength, login, &LoginController::PostCheck);
    login->Animator = splashAnimator;
    objects.Splash = splash;
    objects.Login = login;
    objects.SplashAnimator = splashAnimator;
    return objects;
}

} // namespace Title
