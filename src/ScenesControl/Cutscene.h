// ScenesControl::Cutscene: every scene change of the game, behind a loading screen made from an object
// template, with the audio players faded out and back in; TransferSceneAction runs an action from the
// neutral scene "TransferScene".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
}
namespace Sonvare::Service {
class PlayerManager;
}
namespace Sonvare::Audio {
class IJuceAudioPlayer;
}

namespace ScenesControl {

// The options of one switch.
struct LoadingArgs {
    static constexpr const char* StandardTemplate = "Loading";
    // The loading template, loaded as "resources:///" + AniTemplate.
    std::string AniTemplate = StandardTemplate;
    // Playback speeds of the loading screen's animation on showing and on leaving.
    float AniInSpeed = 1;
    float AniOutSpeed = 1;
    // Seconds the loading screen stays once the new scene has loaded.
    float StayDuration = 0;

    static LoadingArgs Default() { return {}; }
    static LoadingArgs BlackLoading() {
        LoadingArgs args;
        args.AniTemplate = "BlackLoading";
        return args;
    }
};

// The component on the loading object; it survives the scene load. Main thread only.
class Cutscene : public Engine::Behaviour {
public:
    // The pseudo-scene that goes back to PreviousScene.
    static constexpr const char* ReturnScene = "<return>";
    static constexpr int FadeSteps = 50;

    // Starts a switch to scene. previousScene empty: the active scene becomes PreviousScene (unless it
    // already is). A target that is not a registered scene ("<return>" with no previous scene
    // included) throws before any state changes: Engine::SceneNotFoundException, or
    // std::runtime_error when there is no scene to go back to. A missing template throws before
    // any state but Args changes.
    static void Run(std::string scene, std::string previousScene = {}, LoadingArgs args = LoadingArgs::Default());

    // The switch state, read and written by other screens.
    static inline std::string target;
    static inline std::string PreviousScene;
    static inline std::shared_ptr<Engine::AsyncOperation> operation;
    static inline bool finished = true;
    static inline LoadingArgs Args;

    // The players faded out and in: those of this manager (the process's one by default).
    static void SetPlayerManager(Sonvare::Service::PlayerManager* manager) { players_ = manager; }

    // The loading screen's animation state machine (optional); its float "speed" scales it.
    Engine::Animator* screen = nullptr;
    // Raised when the new scene is ready and the stay time is over.
    Engine::Event<> WhenSceneLoaded;

    // Called by the loading screen once it covers the old scene: loads the target alone.
    void LoadTargetScene();
    // Destroys the loading object (the loading screen's exit end).
    void Dispose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Faded {
        Sonvare::Audio::IJuceAudioPlayer* Player;
        std::uint64_t Registration;
        float Volume;
    };
    std::vector<Faded> Snapshot() const;
    Engine::Task<> FadeOut();
    Engine::Task<> FadeIn();
    static Engine::Task<> RampUp(std::vector<Faded> players, Sonvare::Service::PlayerManager* manager);
    Engine::Task<> Exit();
    void SetSpeed(float speed);

    static inline Sonvare::Service::PlayerManager* players_ = nullptr;
    std::vector<Faded> audios_;
    Engine::SubscriptionId loaded_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The scene component of "TransferScene": runs the stored action before the scene's first frame.
class TransferSceneAction : public Engine::Behaviour {
public:
    static constexpr const char* SceneName = "TransferScene";
    // The action to run; kept across loads, so another load of the scene runs it again.
    static inline std::function<void()> Action;
    // Stores action and switches to "TransferScene": behind the black loading screen, or at once.
    static void DoTransfer(std::function<void()> action, bool withoutCutScene);

protected:
    void Start() override;
};

// The standard loading screens ("Loading", "BlackLoading", "WhiteLoading") as object templates, and
// the "TransferScene" scene. Again after Templates::Clear or SceneManager::Reset.
void RegisterCutsceneTemplates();
void RegisterTransferScene();

} // namespace ScenesControl
