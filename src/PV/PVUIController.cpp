// The promotional-video scene: its rain, its tap, and the scene itself.
#include "src/PV/PVUIController.h"

#include "src/PV/PVController.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace PV {

// Builds the promotional scene and leads it from the rain ambience to the clip or reveal.
// RegisterPVScene ties BuildScene to the scene's name, and BuildScene creates the objects and
// connects them. Awake starts the looping rain; a tap reaches Click, which plays an enter
// animation. That animation's events then call FadeOutRainSound at its start and StartPV at its
// end, and StartPV wakes the PVController waiting on the inactive screen.
void PVUIController::Awake() {
    auto& manager = Manager ? *Manager : Sonvare::Service::PlayerManager::Instance();
    rain_ = manager.CreateJuceAudioSourcePlayer(Sonvare::Model::VolumePreset::BGMVolume, 0.0f);
    rain_->SetLoop(true);
    // An empty path is treated like a missing asset: it is logged and the scene carries on without
    // rain.
    if (const auto clip = RainClip.empty() ? nullptr : Engine::Resources::Load<Engine::TextAsset>(RainClip))
        rain_->LoadFile(clip.get());
    else
        Engine::Log::Error("missing rain ambience: " + RainClip);
    rain_->Play(false);
    Util::AudioAnimationUtils::TweskaToCurrentVolume(manager, *rain_, 0.5f);
}

void PVUIController::Click() {
    // Further taps during the enter animation are ignored, so it cannot restart and fire its
    // events again.
    if (clicked_)
        return;
    clicked_ = true;
    // Tests the same static field as PVController::Awake, so the animation matches the mode the
    // controller will choose.
    if (EnterAnimator)
        EnterAnimator->Play(PVController::TargetVideoClip ? EnterState : RevealEnterState, 0, 0);
}

void PVUIController::StartPV() {
    if (PVController)
        PVController->SetActive(true);
}

void PVUIController::FadeOutRainSound() {
    if (!rain_)
        return;
    auto* manager = Manager ? Manager : &Sonvare::Service::PlayerManager::Instance();
    // The fade keeps a raw pointer because rain_ can be reset while it is still running; the
    // registration taken here is what each step compares before using that pointer.
    Sonvare::Audio::JuceAudioSourcePlayer* player = rain_.get();
    const std::uint64_t registration = manager->RegistrationOf(player);
    auto from = std::make_shared<float>(player->Volume());
    // Quadratic ease (the handle function's), guarded by the player's registration so that a
    // player disposed with the scene is never touched.
    Tweska::Core::AsTweskaHandleFunction(
        [manager, player, registration, from](
            const Tweska::Core::VexHandleFunctionArgs<Tweska::Core::NoValue, Tweska::Core::NoValue>& args) {
            if (manager->RegistrationOf(player) != registration)
                return;
            // Scales the volume held when the fade began, not the current one, so steps do not
            // compound: from 0.8, a progress of 0.25 gives 0.6 and a progress of 1 gives 0.
            player->SetVolume(*from * (1 - args.Progress));
        },
        1.0f)
        .Play();
}

void PVUIController::OnDestroy() {
    if (rain_) {
        // Disposed before the pointer is released; the null rain_ left behind makes a later
        // FadeOutRainSound return at once.
        rain_->Dispose();
        rain_.reset();
    }
}

namespace {

// Anchors at opposite corners with no extra size make the object fill its parent at whatever size
// that has.
void Stretch(Engine::GameObject* go) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

void BuildScene() {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("PVCanvas");
    Engine::Transform* root = canvas->GetTransform();
    Engine::GameObject* black = Engine::GameObject::CreateUI("Black", root);
    Stretch(black);
    black->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 1});

    // The clip's screen with its controller, woken by the enter animation.
    Engine::GameObject* screen = Engine::GameObject::CreateUI("Screen", root);
    Stretch(screen);
    auto* picture = screen->AddComponent<Engine::RawImage>();
    picture->SetRaycastTarget(false);
    // Must come before the controller is added: on an inactive object its Awake waits for StartPV,
    // by which time Target is set.
    screen->SetActive(false);
    screen->AddComponent<PVController>()->Target = picture;

    // The tap: the whole screen is the button, with its hint.
    Engine::GameObject* tapArea = Engine::GameObject::CreateUI("Tap", root);
    Stretch(tapArea);
    tapArea->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
    auto* tap = tapArea->AddComponent<Engine::Button>();
    Engine::Label* hint = Engine::UIFactory::CreateLabel(tapArea->GetTransform(),
                                                         Translation::Lang::Get("PV.TapToContinue"), 40);
    hint->GetRectTransform()->SetSizeDelta({1200, 80});
    hint->GetRectTransform()->SetAnchoredPosition({0, -380});
    hint->SetAlignment(Engine::TextAnchor::MiddleCenter);

    auto* ui = canvas->GetGameObject()->AddComponent<PVUIController>();
    ui->PVController = screen;
    ui->RainClip = "Snd/RainAmbience";
    Engine::Ref<PVUIController> self = ui;
    tap->OnClick().Subscribe([self] {
        if (auto* c = self.Get())
            c->Click();
    });

    // Both enter animations fade the hint out, fade the rain out and wake the controller; the clip
    // takes the whole screen, the reveal shows over the black.
    auto* animator = canvas->GetGameObject()->AddComponent<Engine::Animator>();
    Engine::Ref<Engine::Label> hintRef = hint;
    Engine::Ref<Engine::GameObject> tapRef = tapArea;
    auto idle = std::make_shared<Engine::AnimationClip>(0.0f);
    animator->AddState("Idle", idle);
    animator->SetDefaultState("Idle");
    // Both states get the same track and events, so either mode silences the rain and wakes the
    // controller.
    for (const char* state : {PVUIController::EnterState, PVUIController::RevealEnterState}) {
        auto enter = std::make_shared<Engine::AnimationClip>(1.0f);
        // The hint is gone at 0.5 s, halfway through the clip and well before the tap area is
        // switched off at 1 s.
        enter->AddTrack<float>(
            [hintRef](float alpha) {
                if (auto* label = hintRef.Get()) {
                    Engine::Color c = label->Color();
                    c.a = alpha;
                    label->SetColor(c);
                }
            },
            {{0, 1}, {0.5f, 0}});
        // Waking the controller is left to the end of the clip, after the tap area has been
        // removed.
        animator->AddState(state, enter)
            .AddEvent(0.0f, ui, &PVUIController::FadeOutRainSound)
            .AddEvent(1.0f, [self, tapRef] {
                if (auto* go = tapRef.Get())
                    go->SetActive(false);
                if (auto* c = self.Get())
                    c->StartPV();
            });
    }
    ui->EnterAnimator = animator;
}

} // namespace

void RegisterPVScene() {
    // Uses the same SceneName constant as the default RunPVScene, which finds the scene by it. The
    // objects are created when the callback runs, not at registration.
    Engine::SceneManager::RegisterScene(PVController::SceneName, [](Engine::Scene) { BuildScene(); });
}

} // namespace PV
