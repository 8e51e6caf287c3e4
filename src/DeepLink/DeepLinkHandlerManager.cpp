// Route table, pending link data and its delivery to the scenes' handlers.
#include "src/DeepLink/DeepLinkHandlerManager.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/DeepLink/DeepLinkService.h"
#include "src/General/Catalogue/BeatmapUtils.h"

#include <cctype>
#include <charconv>
#include <mutex>
#include <stdexcept>

namespace DeepLink {

namespace {

// Carries link data from a route to the handler of its target scene. A route callback turns its
// parameters into an action and calls Trigger, which moves to the main thread, waits out a running
// scene switch, stores the action under the scene's name and then delivers it, starts a switch or
// leaves it pending. TriggerHandler does the delivery, called directly when the scene is already
// active or by the scene-loaded subscription, so Initialize must have run for data to arrive after
// a switch. The shared state has no lock and belongs to the main thread; the sign-in service slot
// has its own mutex.
struct ManagerState {
    std::map<std::string, std::any> pending;
    std::map<std::string, std::shared_ptr<IDeepLinkHandler>> handlers;
    std::optional<SceneSwitch> sceneSwitch;
    std::function<bool()> splashDone;
    Engine::SubscriptionId loadedSubscription = 0;
    bool subscribed = false;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// Fills the slot with the engine's switch on first use, so a link works even when the game has
// installed nothing. Calling this anew for each check lets a waiting link see a switch installed
// meanwhile.
SceneSwitch& Switch() {
    auto& state = State();
    if (!state.sceneSwitch)
        state.sceneSwitch = SceneSwitch::EngineDefault();
    return *state.sceneSwitch;
}

std::string ActiveSceneName() {
    const Engine::Scene active = Engine::SceneManager::GetActiveScene();
    return active.IsValid() ? active.Name() : std::string();
}

bool SplashDone() {
    auto& done = State().splashDone;
    // Without an installed callback the splash counts as done, so a link is not held in "Startup"
    // forever.
    return done ? done() : true;
}

// A switch the scene switch refuses (a scene this build does not have) is reported and its data
// dropped: nothing could ever deliver it, and no switch was started that later links would wait for.
void JumpTo(const std::string& scene, LinkLoading loading) {
    try {
        // A switch that starts leaves the data pending; the scene-loaded subscription delivers it
        // later.
        Switch().Run(scene, "MainScene", loading);
    } catch (const std::exception& e) {
        DeepLinkHandlerManager::PendingData().erase(scene);
        Engine::Log::Error("Deep link refused: scene '" + scene + "' cannot be opened (" + e.what() + ")");
    }
}

// The switch of a link that waited for start-up. Several links may end their waits in one frame:
// the first switches, the later ones find the switch under way and leave their data to the
// scene's load (newest data wins), so one scene load and one delivery follow.
void JumpAfterStartUp(const std::string& scene, LinkLoading loading) {
    // The entry is gone when an earlier waiter's link was already delivered or its switch was
    // refused; there is then nothing to switch for.
    if (!DeepLinkHandlerManager::PendingData().count(scene) || !Switch().Finished())
        return;
    // Start-up may itself have ended in the wanted scene. No further load would follow, so the
    // data is handed over directly.
    if (ActiveSceneName() == scene)
        DeepLinkHandlerManager::TriggerHandler(scene).Forget();
    else
        JumpTo(scene, loading);
}

// The parameters are taken by value because the coroutine outlives the call that started it. Its
// task is forgotten by Trigger, so the catch at the end is where a failure gets logged.
Engine::Task<> TriggerOnMainThread(std::string scene, std::any data, TriggerMethod method,
                                   LinkLoading loading) {
    try {
        co_await Engine::SwitchToMainThread();
        // The wait comes before the data is stored and the active scene is read. From there to the
        // chosen action nothing suspends, so the decision rests on a scene that is not being
        // replaced.
        while (!Switch().Finished())
            co_await Engine::NextFrame();
        // Assignment replaces an older entry: two links for "MainScene" that arrive before a
        // delivery leave only the second one's data.
        DeepLinkHandlerManager::PendingData()[scene] = std::move(data);
        const std::string active = ActiveSceneName();
        switch (method) {
        // The two jump methods differ in one check: during "PlayScene", "TransferScene" or
        // "PVScene", JumpToScene leaves the data pending, while ForceJumpToScene goes on to
        // switch.
        case TriggerMethod::JumpToScene:
        case TriggerMethod::ForceJumpToScene:
            if (active == scene) {
                if (active == "Startup")
                    DeepLinkHandlerManager::WaitForGameInitialize([scene] {
                        DeepLinkHandlerManager::TriggerHandler(scene).Forget();
                    }).Forget();
                else
                    DeepLinkHandlerManager::TriggerHandler(scene).Forget();
            } else if (method == TriggerMethod::JumpToScene &&
                       (active == "PlayScene" || active == "TransferScene" || active == "PVScene")) {
                // Kept pending: delivered when the scene next loads; a play is never interrupted.
            } else if (active == "PreLoad" || active == "Startup") {
                // The scene name is captured by value, since the callback runs after this
                // coroutine may have ended. JumpAfterStartUp looks at the state afresh, because
                // other links may have acted during the wait.
                DeepLinkHandlerManager::WaitForGameInitialize([scene, loading] {
                    JumpAfterStartUp(scene, loading);
                }).Forget();
            } else {
                JumpTo(scene, loading);
            }
            break;
        case TriggerMethod::RevokeIfNotAtScene:
            // The data was stored before the scene was compared, so revoking means erasing it
            // again. An older entry for the same scene was already overwritten and goes too.
            if (active != scene)
                DeepLinkHandlerManager::PendingData().erase(scene);
            else
                DeepLinkHandlerManager::TriggerHandler(scene).Forget();
            break;
        case TriggerMethod::WaitForScene:
            // Delivered by the scene's next load, like every other method's data: handlers only
            // ever run while their own scene is active.
            if (active == scene)
                DeepLinkHandlerManager::TriggerHandler(scene).Forget();
            break;
        default:
            throw std::out_of_range("method");
        }
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

// An integer in the usual form: optional sign, digits, white space around.
template <typename T> std::optional<T> ParseInteger(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which bytes above 0x7f can
    // be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars accepts a minus for signed types but no plus, so the plus is taken off by
    // hand.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12" gives 12, while "12x" stops at the x and gives nothing.
    // A value outside T's range, such as 2147483648 for std::int32_t, sets the error and gives
    // nothing as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A missing parameter reads as an empty string, so callers cannot tell it from an empty one. For
// numbers both end as no value in ParseInteger.
std::string Query(Util::RequestContext<std::string>& context, std::string_view name) {
    return context.QueryParams().Get(name).value_or("");
}

} // namespace

SceneSwitch SceneSwitch::EngineDefault() {
    // The outer pointer is a slot shared by both lambdas: Run puts each new operation in it and
    // Finished reads it there. Copies of the SceneSwitch share the slot too.
    auto loading = std::make_shared<std::shared_ptr<Engine::AsyncOperation>>();
    SceneSwitch result;
    result.Run = [loading](const std::string& scene, const std::string&, LinkLoading) {
        *loading = Engine::SceneManager::LoadSceneAsync(scene);
    };
    // Before the first Run the slot holds null, which counts as finished; otherwise the first link
    // would wait for a load nobody started.
    result.Finished = [loading] { return !*loading || (*loading)->IsDone(); };
    return result;
}

void DeepLinkHandlerManager::Initialize() {
    auto& state = State();
    // A second subscription would overwrite the stored id, leaving the first impossible to remove
    // and delivering twice per load.
    if (state.subscribed)
        return;
    Handlers();
    // Runs for scenes without link data as well; TriggerHandler returns at once when the data or
    // the handler is missing.
    state.loadedSubscription = Engine::SceneManager::SceneLoaded().Subscribe(
        [](Engine::Scene scene, Engine::LoadSceneMode) { TriggerHandler(scene.Name()).Forget(); });
    state.subscribed = true;
}

// Pending data and handlers stay, so a later Initialize picks up where this left off.
void DeepLinkHandlerManager::Dispose() {
    auto& state = State();
    if (!state.subscribed)
        return;
    Engine::SceneManager::SceneLoaded().Unsubscribe(state.loadedSubscription);
    state.subscribed = false;
}

void DeepLinkHandlerManager::Trigger(std::string scene, std::any data, TriggerMethod method,
                                     LinkLoading loading) {
    TriggerOnMainThread(std::move(scene), std::move(data), method, loading).Forget();
}

Engine::Task<> DeepLinkHandlerManager::TriggerHandler(std::string scene) {
    try {
        auto handler = Handlers().find(scene);
        auto pending = PendingData().find(scene);
        if (handler == Handlers().end() || pending == PendingData().end())
            co_return;
        // Data and handler are copied before the two waits. Meanwhile a newer link may overwrite
        // the entry or Reset may clear both maps, and the iterators could not be relied on.
        std::any data = pending->second;
        std::shared_ptr<IDeepLinkHandler> target = handler->second;
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        target->OnDeepLinkTrigger(data);
        // Reached only when the handler returns. If it throws, the entry stays for the scene's
        // next load. Erasing by key also works when the entry has gone during the wait.
        PendingData().erase(scene);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

Engine::Task<> DeepLinkHandlerManager::WaitForGameInitialize(std::function<void()> postAction) {
    try {
        for (;;) {
            const std::string name = ActiveSceneName();
            // No valid active scene gives an empty name, which differs from both and so also ends
            // the wait.
            if (name != "PreLoad" && name != "Startup")
                break;
            // The splash is asked about only in "Startup"; "PreLoad" keeps waiting whatever the
            // callback says.
            if (name == "Startup" && SplashDone())
                break;
            co_await Engine::Delay(100, Engine::DelayType::UnscaledDeltaTime);
        }
        postAction();
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

std::map<std::string, std::any>& DeepLinkHandlerManager::PendingData() {
    return State().pending;
}

std::map<std::string, std::shared_ptr<IDeepLinkHandler>>& DeepLinkHandlerManager::Handlers() {
    auto& handlers = State().handlers;
    // Covers first use and the first use after Reset. A caller that adds a handler gets the map
    // with the defaults already in it, so its entry for "Garden" replaces the built-in one.
    if (handlers.empty()) {
        for (std::shared_ptr<IDeepLinkHandler> handler :
             {std::shared_ptr<IDeepLinkHandler>(std::make_shared<MainSceneDLHandler>()),
              std::shared_ptr<IDeepLinkHandler>(std::make_shared<GardenDLHandler>())})
            handlers[handler->Scene()] = handler;
    }
    return handlers;
}

// Both functions must be callable: Switch() checks that a switch is present, not that its members
// are set.
void DeepLinkHandlerManager::SetSceneSwitch(SceneSwitch sceneSwitch) {
    State().sceneSwitch = std::move(sceneSwitch);
}

void DeepLinkHandlerManager::SetSplashScreenDone(std::function<bool()> isDone) {
    State().splashDone = std::move(isDone);
}

void DeepLinkHandlerManager::Reset() {
    // Unsubscribes first, so no scene load reaches handlers while the rest is being cleared. Links
    // after a Reset need Initialize again.
    Dispose();
    auto& state = State();
    state.pending.clear();
    state.handlers.clear();
    state.sceneSwitch.reset();
    state.splashDone = nullptr;
    MainSceneDLHandler::Seams() = {};
    GardenDLHandler::Seams() = {};
    LoginCallbackController::SetService(nullptr);
}

// ---- sign-in callback ----

void OfflineSignInCallbackService::CirrovaPkceLoginCallback(const std::string& code,
                                                            const std::string& state) {
    ++received_;
    lastCode_ = code;
    lastState_ = state;
    Engine::Log::Info("sign-in callback received; the cloud sign-in is not available in this build");
}

namespace {
// Guards the service slot, because the sign-in route calls it on the thread that received the
// link, without the hop to the main thread that Trigger makes.
std::mutex& SignInMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<ISignInCallbackService>& SignInSlot() {
    static std::shared_ptr<ISignInCallbackService> service;
    return service;
}
} // namespace

void LoginCallbackController::CirrovaPkceLoginCallback(const std::string& code, const std::string& state) {
    // Service() returns its own shared pointer and has released the lock by now, so the service
    // lives through the call even if SetService replaces it, and may itself call SetService.
    Service()->CirrovaPkceLoginCallback(code, state);
}

void LoginCallbackController::SetService(std::shared_ptr<ISignInCallbackService> service) {
    std::lock_guard lock(SignInMutex());
    SignInSlot() = std::move(service);
}

std::shared_ptr<ISignInCallbackService> LoginCallbackController::Service() {
    std::lock_guard lock(SignInMutex());
    if (!SignInSlot())
        SignInSlot() = std::make_shared<OfflineSignInCallbackService>();
    return SignInSlot();
}

// ---- scene handlers ----

MainSceneLinkSeams& MainSceneDLHandler::Seams() {
    static MainSceneLinkSeams seams;
    return seams;
}

void MainSceneDLHandler::OnDeepLinkTrigger(const std::any& parameter) {
    // The pointer form of any_cast gives null for another type, so foreign data is ignored without
    // an exception.
    const auto* action = std::any_cast<MainSceneLinkAction>(&parameter);
    if (!action)
        return;
    auto& seams = Seams();
    try {
        switch (action->Type) {
        case MainSceneLinkAction::ActionType::SongSearch: {
            const auto& data = std::any_cast<const MainSceneLinkAction::SongSearchData&>(action->Data);
            const bool exists = seams.ChapterExists
                                    ? seams.ChapterExists(data.SongPack)
                                    : General::Catalogue::BeatmapUtils::GetChapter(data.SongPack) != nullptr;
            // Checked before opening, since OpenSongSearch expects a chapter that exists.
            if (!exists) {
                Engine::Log::Error("Unknown chapter: " + data.SongPack);
                return;
            }
            if (seams.OpenSongSearch)
                seams.OpenSongSearch(data.SongPack, data.Query);
            else
                Engine::Log::Info("song search link: the song list is not available");
            break;
        }
        case MainSceneLinkAction::ActionType::ScoreShare: {
            // A missing callback counts as not signed in, so the score is not opened.
            if (!seams.IsEnableAndLogin || !seams.IsEnableAndLogin())
                return;
            if (seams.OpenSharedScore)
                seams.OpenSharedScore(std::any_cast<const std::string&>(action->Data));
            break;
        }
        case MainSceneLinkAction::ActionType::Murmuro: {
            // The act is checked before the sign-in, so an unknown one is logged without prompting
            // the player to sign in.
            if (std::any_cast<const std::string&>(action->Data) != "gift")
                throw std::out_of_range("act");
            if (!seams.IsEnableAndLogin || !seams.IsEnableAndLogin())
                return;
            // Only what the inventory really received is shown: nothing without an inventory.
            const auto granted =
                seams.GrantGift ? seams.GrantGift() : std::vector<std::pair<std::string, std::int64_t>>{};
            if (!granted.empty() && seams.ShowObtained)
                seams.ShowObtained(granted);
            break;
        }
        default:
            throw std::out_of_range("Type");
        }
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

GardenLinkSeams& GardenDLHandler::Seams() {
    static GardenLinkSeams seams;
    return seams;
}

void GardenDLHandler::OnDeepLinkTrigger(const std::any& parameter) {
    const auto* action = std::any_cast<GardenLinkAction>(&parameter);
    if (!action)
        return;
    auto& seams = Seams();
    // The stored type must match exactly: std::any_cast<std::uint32_t> on a std::int32_t throws,
    // and TriggerHandler logs it. A None action matches neither branch, so that link just opens
    // the garden.
    if (action->Type == GardenLinkAction::ActionType::Plant && seams.TryToPlantAuto)
        seams.TryToPlantAuto(std::any_cast<std::uint32_t>(action->Data));
    else if (action->Type == GardenLinkAction::ActionType::JumpToReward && seams.GoToRewardPage)
        seams.GoToRewardPage(std::any_cast<std::int32_t>(action->Data));
}

// ---- routes ----

void RegisterDeepLinkRoutes() {
    auto& server = VexDeepLink::Server();
    auto both = [](const std::string& pattern) { return std::vector<std::string>{pattern, pattern + "/"}; };
    using Context = Util::RequestContext<std::string>;
    using MainAction = MainSceneLinkAction;

    server.RegisterHandler(both("/songlist/:songpack"), [](Context& context) {
        const std::string songPack = context.Params["songpack"];
        Engine::Log::Info("song pack: " + songPack);
        const std::string query = Query(context, "q");
        Engine::Log::Info("query: " + query);
        DeepLinkHandlerManager::Trigger(
            "MainScene",
            MainAction{MainAction::ActionType::SongSearch, MainAction::SongSearchData{songPack, query}},
            TriggerMethod::JumpToScene);
    });
    // The route's callback shares ownership, which keeps the controller alive as long as the
    // router holds the callback.
    auto controller = std::make_shared<LoginCallbackController>();
    server.RegisterHandler(both("/settings/login/callback"), [controller](Context& context) {
        const std::string code = Query(context, "code");
        const std::string state = Query(context, "state");
        const std::string type = Query(context, "type");
        if (type == "OIDCPKCEAuthorizationCallback")
            controller->CirrovaPkceLoginCallback(code, state);
    });
    server.RegisterHandler(both("/garden"), [](Context&) {
        DeepLinkHandlerManager::Trigger("Garden", GardenLinkAction{GardenLinkAction::ActionType::None, {}},
                                        TriggerMethod::JumpToScene);
    });
    server.RegisterHandler(both("/garden/reward"), [](Context& context) {
        const std::string level = Query(context, "level");
        Engine::Log::Info("level: " + level);
        // A level that is missing or not a number drops the link before any scene switch. The
        // action holds a std::int32_t, the type GardenDLHandler casts to.
        if (const auto value = ParseInteger<std::int32_t>(level))
            DeepLinkHandlerManager::Trigger(
                "Garden", GardenLinkAction{GardenLinkAction::ActionType::JumpToReward, *value},
                TriggerMethod::JumpToScene);
    });
    server.RegisterHandler(both("/garden/plant"), [](Context& context) {
        const std::string id = Query(context, "id");
        Engine::Log::Info("plant: " + id);
        // Looks past leading white space for a minus, as ParseInteger trims it too, and drops
        // negative ids. The view points into id, which lives until the callback returns.
        std::string_view digits = id;
        while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
            digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return;
        if (const auto value = ParseInteger<std::uint32_t>(id))
            DeepLinkHandlerManager::Trigger("Garden",
                                            GardenLinkAction{GardenLinkAction::ActionType::Plant, *value},
                                            TriggerMethod::JumpToScene);
    });
    server.RegisterHandler(both("/scores/:scoreId"), [](Context& context) {
        const std::string scoreId = context.Params["scoreId"];
        Engine::Log::Info("scoreId: " + scoreId);
        DeepLinkHandlerManager::Trigger("MainScene", MainAction{MainAction::ActionType::ScoreShare, scoreId},
                                        TriggerMethod::JumpToScene);
    });
    server.RegisterHandler(both("/murmuro/:act"), [](Context& context) {
        const std::string act = context.Params["act"];
        Engine::Log::Info("Murmuro act: " + act);
        // The act goes on unchecked; MainSceneDLHandler decides whether it knows it once the main
        // scene is reached.
        DeepLinkHandlerManager::Trigger("MainScene", MainAction{MainAction::ActionType::Murmuro, act},
                                        TriggerMethod::JumpToScene);
    });
}

} // namespace DeepLink
