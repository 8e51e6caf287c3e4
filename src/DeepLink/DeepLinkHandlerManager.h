// DeepLink::DeepLinkHandlerManager and the seven routes: route data kept per scene and handed to
// the scene's handler two frames after that scene has loaded; links during start-up wait for the
// splash.
#pragma once

#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace DeepLink {

// How a scene switch for a link looks (the black loading screen for every route).
enum class LinkLoading { Default, BlackLoading };

// The scene switch the delivery uses. The game installs its own (Cutscene.Run and
// Cutscene.finished); the default loads the scene with the engine and reports a switch in
// progress until that load is done. Run throws for a scene it cannot switch to; the link is then
// logged as refused ("Deep link refused: scene '<scene>' cannot be opened (<reason>)") and its
// data dropped.
struct SceneSwitch {
    std::function<void(const std::string& scene, const std::string& previous, LinkLoading loading)> Run;
    std::function<bool()> Finished;
    static SceneSwitch EngineDefault();
};

// A handler of one scene's link data.
class IDeepLinkHandler {
public:
    virtual ~IDeepLinkHandler() = default;
    virtual std::string Scene() const = 0;
    virtual void OnDeepLinkTrigger(const std::any& parameter) = 0;
};

enum class TriggerMethod : std::int32_t {
    WaitForScene = 0,
    JumpToScene = 1,
    RevokeIfNotAtScene = 2,
    ForceJumpToScene = 3
};

class DeepLinkHandlerManager {
public:
    // Subscribes to the engine's scene-loaded event (main thread). The handlers of "MainScene"
    // and "Garden" are made on first use.
    static void Initialize();
    static void Dispose();

    // Any thread; returns at once. On the main thread, once no scene switch runs: keeps data as
    // the scene's pending data and delivers it as method says.
    static void Trigger(std::string scene, std::any data, TriggerMethod method,
                        LinkLoading loading = LinkLoading::BlackLoading);
    // Main thread: two frames later, the scene's handler gets its pending data (if both exist).
    static Engine::Task<> TriggerHandler(std::string scene);
    // Main thread: runs postAction once start-up has left "PreLoad", or "Startup" with its splash
    // done (polling every 100 ms).
    static Engine::Task<> WaitForGameInitialize(std::function<void()> postAction);

    // The newest data waiting for each scene (main thread).
    static std::map<std::string, std::any>& PendingData();
    static std::map<std::string, std::shared_ptr<IDeepLinkHandler>>& Handlers();

    // Seams the game wires at start: the scene switch and the splash's "may be skipped" flag.
    static void SetSceneSwitch(SceneSwitch sceneSwitch);
    static void SetSplashScreenDone(std::function<bool()> isDone);
    // Forgets pending data, handlers and seams (tests).
    static void Reset();
};

// The sign-in seam of the callback route: the cloud sign-in service when it exists, an offline
// stand-in before.
class ISignInCallbackService {
public:
    virtual ~ISignInCallbackService() = default;
    virtual void CirrovaPkceLoginCallback(const std::string& code, const std::string& state) = 0;
};

// The offline stand-in: no sign-in is possible, so the callback is only logged (without its
// values) and counted.
class OfflineSignInCallbackService final : public ISignInCallbackService {
public:
    void CirrovaPkceLoginCallback(const std::string& code, const std::string& state) override;
    int Received() const { return received_; }
    const std::string& LastCode() const { return lastCode_; }
    const std::string& LastState() const { return lastState_; }

private:
    int received_ = 0;
    std::string lastCode_, lastState_;
};

// Wraps code and state of a sign-in callback for the sign-in service.
class LoginCallbackController {
public:
    void CirrovaPkceLoginCallback(const std::string& code, const std::string& state);
    // The service the callbacks go to; the offline stand-in until one is set.
    static void SetService(std::shared_ptr<ISignInCallbackService> service);
    static std::shared_ptr<ISignInCallbackService> Service();
};

// Route data of the main scene.
struct MainSceneLinkAction {
    enum class ActionType : std::int32_t { SongSearch = 0, ScoreShare = 1, Murmuro = 2 };
    struct SongSearchData {
        std::string SongPack;
        std::string Query;
    };
    ActionType Type = ActionType::SongSearch;
    std::any Data;
};

// Route data of the garden.
struct GardenLinkAction {
    enum class ActionType : std::int32_t { None = 0, JumpToReward = 1, Plant = 2 };
    ActionType Type = ActionType::None;
    std::any Data; // std::int32_t level or std::uint32_t plant id
};

// What the main scene does with its link data. The song list, the ranking view and the
// inventory come with their screens; until then these stay empty and the handler logs.
struct MainSceneLinkSeams {
    // Opens chapterId's song list with the query applied (its chapter exists).
    std::function<void(const std::string& chapterId, const std::string& query)> OpenSongSearch;
    std::function<void(const std::string& scoreId)> OpenSharedScore;
    // Grants the gift and returns what the inventory really received (item id, count); empty
    // while there is no inventory.
    std::function<std::vector<std::pair<std::string, std::int64_t>>()> GrantGift;
    // Shows obtained items (the item-obtained popup).
    std::function<void(const std::vector<std::pair<std::string, std::int64_t>>&)> ShowObtained;
    // True when the cloud is enabled and signed in; otherwise shows the sign-in tip.
    std::function<bool()> IsEnableAndLogin;
    // A chapter of that id exists (the catalogue by default).
    std::function<bool(const std::string& chapterId)> ChapterExists;
};

class MainSceneDLHandler final : public IDeepLinkHandler {
public:
    std::string Scene() const override { return "MainScene"; }
    void OnDeepLinkTrigger(const std::any& parameter) override;
    static MainSceneLinkSeams& Seams();
};

// What the garden does with its link data; the garden's own screens wire it.
struct GardenLinkSeams {
    std::function<void(std::int32_t level)> GoToRewardPage;
    std::function<void(std::uint32_t id)> TryToPlantAuto;
};

class GardenDLHandler final : public IDeepLinkHandler {
public:
    std::string Scene() const override { return "Garden"; }
    void OnDeepLinkTrigger(const std::any& parameter) override;
    static GardenLinkSeams& Seams();
};

// The seven routes on VexDeepLink::Server(), each also with a trailing "/".
void RegisterDeepLinkRoutes();

} // namespace DeepLink
