// Scene switches: the loading object, the audio fades, the stay time, and the neutral transfer scene.
#include "src/ScenesControl/Cutscene.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/core/Templates.h"
#include "engine/tasks/ObjectCancellation.h"
#include "engine/ui/UIFactory.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace ScenesControl {

namespace {

// Switches scenes behind a loading object that outlives the load. Run checks the target, copies a
// template and activates the copy; Awake then records the audio players and starts fading them
// out, while LoadingScreen fades its canvas in and calls LoadTargetScene. The scene-loaded event
// starts Exit, which waits out the stay time, sets finished and starts FadeIn. LoadingScreen polls
// that flag, then fades out and disposes of the object. The switch state is static, so all
// Cutscene objects share it.
Sonvare::Service::PlayerManager* DefaultPlayers() {
    // Resolved once per process: a failure is remembered as null, so the warning is logged once
    // and the manager is not tried again.
    static Sonvare::Service::PlayerManager* manager = [] {
        try {
            return &Sonvare::Service::PlayerManager::Instance();
        } catch (const std::exception& e) {
            Engine::Log::Warning("Scene switches without audio fades: {}", e.what());
            return static_cast<Sonvare::Service::PlayerManager*>(nullptr);
        }
    }();
    return manager;
}

// The loading screen of the standard templates: fades its canvas in, lets the switch load the target,
// waits for the switch to finish, fades out and disposes of the loading object.
class LoadingScreen final : public Engine::Behaviour {
public:
    // The length of a fade at speed 1; Fade divides it by the speed.
    static constexpr float FadeSeconds = 0.25f;

protected:
    void Start() override { Run().Forget(); }

private:
    Engine::Task<> Run() {
        // Ends the waits below when the loading object is destroyed from elsewhere, so the
        // coroutine does not go on to use its components.
        auto token = Engine::GetCancellationTokenOnDestroy(*GetGameObject());
        auto* group = GetComponent<Engine::CanvasGroup>();
        auto* cutscene = GetComponent<Cutscene>();
        co_await Fade(group, 0, 1, Cutscene::Args.AniInSpeed, token);
        cutscene->LoadTargetScene();
        // Run cleared the flag and Exit sets it, after the stay time and the WhenSceneLoaded
        // handlers.
        co_await Engine::WaitUntil([] { return Cutscene::finished; }, token);
        co_await Fade(group, 1, 0, Cutscene::Args.AniOutSpeed, token);
        cutscene->Dispose();
    }

    static Engine::Task<> Fade(Engine::CanvasGroup* group, float from, float to, float speed,
                               Engine::CancellationToken token) {
        // Speed 2 gives 0.125 s. Zero or a negative speed gives 0, which skips the loop and jumps
        // straight to the end value without dividing by zero.
        const float seconds = speed > 0 ? FadeSeconds / speed : 0.0f;
        float elapsed = 0;
        group->SetAlpha(from);
        while (elapsed < seconds) {
            co_await Engine::NextFrame(token);
            // Unscaled time keeps the fade moving while the game's time scale is 0.
            elapsed += Engine::Time::UnscaledDeltaTime();
            // The last frame usually overshoots: 0.3 s of 0.25 s would be 1.2, which is clamped to
            // 1.
            group->SetAlpha(from + (to - from) * std::min(1.0f, elapsed / seconds));
        }
        group->SetAlpha(to);
    }
};

// Builds what LoadingScreen relies on: it fetches the CanvasGroup and the Cutscene from the same
// object without a null check, so both must stay on the root. The group starts at alpha 0 so that
// the cover does not flash up before the fade begins.
void BuildLoading(Engine::GameObject& root, Engine::Color color) {
    root.AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    root.GetComponent<Engine::Canvas>()->SetSortingOrder(32000);
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    root.AddComponent<Engine::GraphicRaycaster>();
    root.AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    Engine::Image* cover = Engine::UIFactory::CreatePanel(root.GetTransform(), color);
    Engine::RectTransform* rt = cover->GetRectTransform();
    // Anchors at opposite corners with zero offsets stretch the cover over the whole canvas at any
    // resolution.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    root.AddComponent<Cutscene>();
    root.AddComponent<LoadingScreen>();
}

} // namespace

void RegisterCutsceneTemplates() {
    // Run calls this on every switch. The four templates are registered together, so the standard
    // one stands for all; a "Loading" template registered earlier by other code also keeps the
    // other three out.
    if (Engine::Templates::Exists(LoadingArgs::StandardTemplate))
        return;
    Engine::Templates::Register(
        LoadingArgs::StandardTemplate,
        [](Engine::GameObject& root) { BuildLoading(root, {0.05f, 0.06f, 0.10f, 1}); }, true);
    Engine::Templates::Register(
        "BlackLoading", [](Engine::GameObject& root) { BuildLoading(root, {0, 0, 0, 1}); }, true);
    Engine::Templates::Register(
        "WhiteLoading", [](Engine::GameObject& root) { BuildLoading(root, {1, 1, 1, 1}); }, true);
    // The rain-world route's loading screen: a wet slate grey.
    Engine::Templates::Register(
        "VeziZodarUdevedi", [](Engine::GameObject& root) { BuildLoading(root, {0.11f, 0.14f, 0.17f, 1}); }, true);
}

void Cutscene::Run(std::string scene, std::string previousScene, LoadingArgs args) {
    // A target that cannot load would leave the loading screen up for good, and every caller that
    // waits for `finished` waiting with it: it is refused before anything changes.
    const std::string& resolved = scene == ReturnScene ? PreviousScene : scene;
    if (resolved.empty())
        throw std::runtime_error("No scene to go back to");
    if (!Engine::SceneManager::IsRegistered(resolved))
        throw Engine::SceneNotFoundException(resolved);
    Args = args;
    RegisterCutsceneTemplates();
    const std::string uri = "resources:///" + args.AniTemplate;
    auto loading = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(uri, Quenta::ResUsage::Temp(0));
    if (!loading)
        throw std::runtime_error("No loading template at '" + uri + "'");
    Engine::GameObject* copy = loading->InstantiateInactive();
    // Must come before PreviousScene is rewritten below. With PreviousScene "A" and "B" active,
    // "<return>" targets "A" and PreviousScene becomes "B", so the next "<return>" leads back to
    // "B".
    if (scene == ReturnScene)
        scene = PreviousScene;
    target = scene;
    const std::string active = Engine::SceneManager::GetActiveScene().Name();
    if (active != PreviousScene && previousScene.empty())
        PreviousScene = active;
    else
        PreviousScene = previousScene;
    // The copy stays inactive until here because Cutscene reads Args in Awake and target in
    // LoadTargetScene.
    copy->SetActive(true);
    finished = false;
}

void Cutscene::Awake() {
    // Taken before FadeOut starts, so that the recorded volumes are those from before the fade.
    audios_ = Snapshot();
    // The target is loaded in Single mode, which would otherwise remove this object with the old
    // scene, along with the code that ends the switch.
    Engine::GameObject::DontDestroyOnLoad(GetGameObject());
    SetSpeed(Args.AniInSpeed);
    FadeOut().Forget();
}

void Cutscene::OnDestroy() {
    *alive_ = false;
    // Nonzero only while the load is pending; the handler captures this and must not be called
    // after destruction.
    if (loaded_ != 0)
        Engine::SceneManager::SceneLoaded().Unsubscribe(loaded_);
}

// Without a manager the list is empty, and the fades run through their steps with no player to
// set.
std::vector<Cutscene::Faded> Cutscene::Snapshot() const {
    std::vector<Faded> players;
    Sonvare::Service::PlayerManager* manager = players_ ? players_ : DefaultPlayers();
    if (!manager)
        return players;
    for (Sonvare::Audio::IJuceAudioPlayer* player : manager->GetAllHandlers()) {
        // Sound effects are left alone: they are short and belong to the screen that made them.
        if (dynamic_cast<Sonvare::Audio::JuceSoundPlayer*>(player))
            continue;
        // The pointer alone does not identify a player, since a new one may get the same address.
        // The fades compare the registration before they touch the pointer.
        players.push_back({player, manager->RegistrationOf(player), player->Volume()});
    }
    return players;
}

Engine::Task<> Cutscene::FadeOut() {
    // A shared copy of the flag outlives the component, so it can be read after each wait to learn
    // whether audios_ still exists.
    auto alive = alive_;
    Sonvare::Service::PlayerManager* manager = players_ ? players_ : DefaultPlayers();
    for (int i = 0; i < FadeSteps; ++i) {
        // Dividing by FadeSteps - 1 makes both ends exact: step 0 gives 1 and step 49 gives 0.
        const float factor = 1.0f - static_cast<float>(i) / static_cast<float>(FadeSteps - 1);
        for (const Faded& faded : audios_) {
            // A player gone since the snapshot is skipped rather than touched.
            if (manager && manager->RegistrationOf(faded.Player) == faded.Registration)
                faded.Player->SetVolume(faded.Volume * factor);
        }
        co_await Engine::Delay(10);
        if (!*alive)
            co_return;
    }
}

Engine::Task<> Cutscene::FadeIn() {
    Sonvare::Service::PlayerManager* manager = players_ ? players_ : DefaultPlayers();
    const std::vector<Faded> now = Snapshot();
    std::vector<Faded> players;
    // Keeps only players present in both snapshots under the same registration, so players that
    // the new scene has started are left alone.
    for (const Faded& faded : audios_) {
        auto same = [&](const Faded& p) { return p.Player == faded.Player && p.Registration == faded.Registration; };
        auto it = std::find_if(now.begin(), now.end(), same);
        if (it != now.end())
            players.push_back(*it); // the volume it has now
    }
    // Copied before the move below empties the local list.
    audios_ = players;
    co_await RampUp(std::move(players), manager);
}

// Static and given its list by value, so the coroutine reads nothing of the Cutscene while it
// runs.
Engine::Task<> Cutscene::RampUp(std::vector<Faded> players, Sonvare::Service::PlayerManager* manager) {
    // Outlives the loading object, which its template may dispose of before the ramp ends: a player
    // left half-way would stay too quiet.
    for (int i = 0; i < FadeSteps; ++i) {
        const float factor = static_cast<float>(i) / static_cast<float>(FadeSteps - 1);
        for (const Faded& faded : players) {
            if (manager && manager->RegistrationOf(faded.Player) == faded.Registration)
                faded.Player->SetVolume(faded.Volume * factor);
        }
        co_await Engine::Delay(10);
    }
}

void Cutscene::LoadTargetScene() {
    operation = Engine::SceneManager::LoadSceneAsync(target, Engine::LoadSceneMode::Single);
    loaded_ = Engine::SceneManager::SceneLoaded().Subscribe([this](Engine::Scene, Engine::LoadSceneMode) {
        // One load ends one switch: without this, a later scene load would run Exit again. The
        // zero tells OnDestroy that nothing is left to unsubscribe.
        Engine::SceneManager::SceneLoaded().Unsubscribe(loaded_);
        loaded_ = 0;
        Exit().Forget();
    });
    // Holds the optional animator still until Exit sets the leaving speed.
    SetSpeed(0);
}

Engine::Task<> Cutscene::Exit() {
    auto alive = alive_;
    const auto start = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // Measured on the steady clock, so neither time scale nor frame rate changes it: a
    // StayDuration of 1.5 waits at least 1500 ms, and 0 goes on without waiting a frame.
    while (elapsedMs() < static_cast<double>(Args.StayDuration) * 1000.0) {
        co_await Engine::NextFrame(Engine::FramePhase::FixedUpdate);
        if (!*alive)
            co_return;
    }
    // Handlers run while finished is still false, so their work is done before the loading screen
    // starts to leave.
    WhenSceneLoaded.Invoke();
    SetSpeed(Args.AniOutSpeed);
    operation = nullptr;
    finished = true;
    FadeIn().Forget();
}

void Cutscene::SetSpeed(float speed) {
    if (screen)
        screen->SetFloat("speed", speed);
}

void Cutscene::Dispose() { Engine::Object::Destroy(GetGameObject()); }

void TransferSceneAction::DoTransfer(std::function<void()> action, bool withoutCutScene) {
    Action = std::move(action);
    // Has to precede the switch, as Run refuses a scene that is not registered.
    RegisterTransferScene();
    if (!withoutCutScene) {
        Cutscene::Run(SceneName, "MainScene", LoadingArgs::BlackLoading());
        return;
    }
    // Run does the same with its second argument; on either path "<return>" then leads from the
    // neutral scene to "MainScene".
    Cutscene::PreviousScene = "MainScene";
    Engine::SceneManager::LoadScene(SceneName, Engine::LoadSceneMode::Single);
}

void TransferSceneAction::Start() {
    if (Action)
        Action();
}

void RegisterTransferScene() {
    // Makes repeated calls harmless, since every DoTransfer comes through here.
    if (Engine::SceneManager::IsRegistered(TransferSceneAction::SceneName))
        return;
    Engine::SceneManager::RegisterScene(TransferSceneAction::SceneName, [](Engine::Scene) {
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
        Engine::GameObject::Create("[TransferSceneAction]")->AddComponent<TransferSceneAction>();
    });
}

} // namespace ScenesControl
