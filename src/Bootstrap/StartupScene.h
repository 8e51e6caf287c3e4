// Bootstrap::StartupScene: the "Startup" scene — the loading screen that runs the boot tasks with a
// title and a progress bar, then the splash and title (which show the boot notices after the splash).
#pragma once

#include "engine/core/Component.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Bootstrap/Startup/BootstrapTask.h"

#include <functional>
#include <string>
#include <memory>

namespace Engine {
class GameObject;
class Image;
class Label;
} // namespace Engine

namespace Bootstrap {

// The loading screen: the running task's title, its progress bar, and what shows once the queue is
// done (PreCanvas).
class BootLoadingScreen final : public Engine::Behaviour, public IBootstrapLoadingView {
public:
    Engine::Label* LoadingTitle = nullptr;
    Engine::Image* ProgressFill = nullptr;
    Engine::GameObject* PreCanvas = nullptr;

    void SetTitle(const std::string& title) override;
    void SetProgress(float progress) override;
    void Finish() override;
};

// Drives the scene: the boot tasks, then AfterLoading (without it, the boot notices).
class StartupController final : public Engine::Behaviour {
public:
    static constexpr const char* SceneName = "Startup";
    // What follows the loading screen: the splash and title screens when they exist (the splash
    // shows the boot notices). Runs once the queue is Finished; empty: the loading screen stays and
    // the boot notices are shown over it.
    static inline std::function<void()> AfterLoading;
    // The queue the next Startup scene runs (the five boot tasks when empty); tests put theirs here.
    static inline std::function<std::deque<std::shared_ptr<BootstrapTask>>(std::shared_ptr<IBootFailurePrompt>)>
        MakeTasks;

    BootLoadingScreen* Loading = nullptr;

    BootstrapTaskManager* Manager() const { return manager_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> RunTasks();

    std::unique_ptr<BootstrapTaskManager> manager_;
    std::unique_ptr<INotificationPresenter> presenter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The first scene's component: once the region is decided (Region::LocaleManager), loads "Startup"
// once, replacing the first scene.
class StartupLoadingUILauncher final : public Engine::Behaviour {
public:
    static constexpr const char* SceneName = "Launcher";
    std::string StartupScene = StartupController::SceneName;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool started_ = false;
};

// Registers "Launcher" and "Startup" (again after SceneManager::Reset).
void RegisterStartupScene();

} // namespace Bootstrap
