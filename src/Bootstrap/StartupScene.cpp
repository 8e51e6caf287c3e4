// The start-up scene and its loading screen.
#include "src/Bootstrap/StartupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Bootstrap/Startup/BootTasks.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/UI/MessageBox.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Util/ApplicationVersion.h"
#include "engine/render/Screen.h"

namespace Bootstrap {

namespace {

// Builds the launcher and start-up scenes in code and carries the program from the region lookup
// to the end of the boot tasks. The launcher starts the lookup, polls it from Update and loads the
// start-up scene when it is done. That scene's controller shows the loading screen, gives it to
// the task manager as the view for titles and progress, and waits for the queue in a coroutine. It
// then calls AfterLoading, or pops up the boot notices itself when that is empty. Two small
// adapters route notices and failure questions to the message box.
class MessageBoxPresenter final : public INotificationPresenter {
public:
    void Show(const Notification& notification, std::function<void()> confirmed) override {
        UI::MessageBox::Show(notification.Title, notification.Content, std::move(confirmed),
                             notification.ConfirmButton);
    }
};

class MessageBoxPrompt final : public IBootFailurePrompt {
public:
    // The parameters are taken by value so that the coroutine frame owns them while it is
    // suspended on the open box; references could dangle once the caller moves on.
    Engine::Task<int> Ask(std::string title, std::string content, std::vector<std::string> buttonKeys) override {
        co_return co_await UI::MessageBox::ShowAsync(title, content, buttonKeys);
    }
};

Engine::RectTransform* Place(Engine::RectTransform* rt, Engine::Vector2 size, Engine::Vector2 position) {
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Creates the canvas with the view component on its root and fills the three pointers through
// which SetTitle, SetProgress and Finish later reach the widgets.
BootLoadingScreen* BuildLoadingScreen() {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("LoadingCanvas");
    Engine::GameObject* root = canvas->GetGameObject();
    auto* screen = root->AddComponent<BootLoadingScreen>();
    Engine::Image* back = Engine::UIFactory::CreatePanel(root->GetTransform(), {0.05f, 0.06f, 0.10f, 1});
    Engine::RectTransform* rt = back->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    Engine::Label* name = Engine::UIFactory::CreateLabel(root->GetTransform(), "Orvane", 120);
    name->SetFontStyle(Engine::FontStyle::Bold);
    name->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(name->GetRectTransform(), {1200, 180}, {0, 120});
    screen->LoadingTitle = Engine::UIFactory::CreateLabel(root->GetTransform(), "", 36);
    screen->LoadingTitle->SetColor({0.80f, 0.84f, 0.92f, 1});
    screen->LoadingTitle->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(screen->LoadingTitle->GetRectTransform(), {1200, 60}, {0, -120});
    Engine::Image* track = Engine::UIFactory::CreatePanel(root->GetTransform(), {0.16f, 0.18f, 0.26f, 1});
    track->GetGameObject()->SetName("ProgressTrack");
    Place(track->GetRectTransform(), {900, 18}, {0, -190});
    Engine::Image* fill = Engine::UIFactory::CreatePanel(track->GetTransform(), {0.36f, 0.78f, 0.96f, 1});
    fill->GetGameObject()->SetName("ProgressFill");
    Engine::RectTransform* fillRt = fill->GetRectTransform();
    fillRt->SetAnchorMin({0, 0});
    fillRt->SetAnchorMax({1, 1});
    fillRt->SetOffsetMin({0, 0});
    fillRt->SetOffsetMax({0, 0});
    // A plain quad: the panel's rounded sprite would be squeezed by the fill.
    fill->SetSprite(nullptr);
    // The quad keeps the full size of the track and the fill amount decides how much of it is
    // drawn, so progress needs one number and no layout: 0.25 shows 225 of the 900 units.
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    screen->ProgressFill = fill;
    // Shown when the queue is done, in place of the progress bar, until the title screen takes over.
    Engine::Label* ready = Engine::UIFactory::CreateLabel(root->GetTransform(), "", 36);
    ready->GetGameObject()->SetName("PreCanvas");
    ready->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(ready->GetRectTransform(), {1200, 60}, {0, -190});
    ready->GetGameObject()->SetActive(false);
    screen->PreCanvas = ready->GetGameObject();
    return screen;
}

} // namespace

void BootLoadingScreen::SetTitle(const std::string& title) {
    if (LoadingTitle)
        LoadingTitle->SetText(title);
}

void BootLoadingScreen::SetProgress(float progress) {
    if (ProgressFill)
        ProgressFill->SetFillAmount(progress);
}

// Fills the bar whatever progress was last reported, then reveals the object that
// BuildLoadingScreen left inactive.
void BootLoadingScreen::Finish() {
    if (ProgressFill)
        ProgressFill->SetFillAmount(1);
    if (PreCanvas)
        PreCanvas->SetActive(true);
}

void StartupController::Awake() { Engine::Log::Info("Scene {} entered", SceneName); }

void StartupController::Start() {
    // The loading screen comes first, so that the online configuration is known when the splash
    // (after the loading) shows the boot notices.
    RunTasks().Forget();
}

// Tells a RunTasks coroutine still waiting on the queue that its controller is gone.
void StartupController::OnDestroy() { *alive_ = false; }

Engine::Task<> StartupController::RunTasks() {
    // A local copy of the shared flag: after the wait the controller may be destroyed, and reading
    // the member alive_ would then touch freed memory. Nothing of this object may be used after
    // the wait until the flag is checked.
    auto alive = alive_;
    Loading->GetGameObject()->SetActive(true);
    auto prompt = std::make_shared<MessageBoxPrompt>();
    // MakeTasks, when set, replaces the default queue. The manager keeps reporting to the loading
    // screen, so Loading must be set before Start runs.
    manager_ = std::make_unique<BootstrapTaskManager>(MakeTasks ? MakeTasks(prompt) : MakeBootTasks(prompt),
                                                      *Loading);
    co_await manager_->ExecuteAllTasks();
    if (!*alive)
        co_return;
    Engine::Log::Info("Boot tasks finished");
    if (AfterLoading) {
        AfterLoading();
        co_return;
    }
    // Without the splash the boot notices follow the loading screen directly.
    presenter_ = std::make_unique<MessageBoxPresenter>();
    // The presenter is a member rather than a local, so it stays valid after this coroutine has
    // returned, for as long as the controller lives.
    BootstrapNotifications::CollectAndPopup(*presenter_, {}, LateNotices::Current());
}

void StartupLoadingUILauncher::Awake() { Engine::Screen::SetVSync(true); }

void StartupLoadingUILauncher::Start() {
    (void)Util::ApplicationVersion::VersionInfo();
    // Not awaited here; Update asks for the result instead.
    Region::LocaleManager::Initialize().Forget();
}

void StartupLoadingUILauncher::Update() {
    if (started_ || !Region::LocaleManager::Initialized())
        return;
    // Set before the load is requested, because Update can run again while the asynchronous load
    // is under way and would request it a second time.
    started_ = true;
    Engine::SceneManager::LoadSceneAsync(StartupScene, Engine::LoadSceneMode::Single);
}

void RegisterStartupScene() {
    // Both scenes are registered together, so one name answers for the pair and a repeated call
    // changes nothing.
    if (Engine::SceneManager::IsRegistered(StartupController::SceneName))
        return;
    Engine::SceneManager::RegisterScene(StartupLoadingUILauncher::SceneName, [](Engine::Scene) {
        Engine::GameObject::Create("[Launcher]")->AddComponent<StartupLoadingUILauncher>();
    });
    Engine::SceneManager::RegisterScene(StartupController::SceneName, [](Engine::Scene) {
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.4f);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.05f, 0.06f, 0.10f, 1});
        BootLoadingScreen* loading = BuildLoadingScreen();
        // Stays hidden until RunTasks activates it; the camera clears to the same colour as the
        // screen's back panel, so no other colour shows before that.
        loading->GetGameObject()->SetActive(false);
        auto* controller = Engine::GameObject::Create("[Startup]")->AddComponent<StartupController>();
        controller->Loading = loading;
    });
}

} // namespace Bootstrap
