// Program start-up until the start-up chain takes over.
#include "src/Bootstrap/Program.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/sdl/SdlDriver.h"
#include "engine/render/text/TextRenderer.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/EventSystem.h"
#include "src/Bootstrap/CommandLine.h"
#include "src/Bootstrap/GameBootstrapper.h"
#include "src/Bootstrap/StartupScene.h"
#include "src/Integration/Cirrova.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Storage/VexStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Bootstrap {

namespace {

// Whether the last frame's screenshot was written.
struct ScreenshotResult {
    bool requested = false;
    bool saved = false;
};

// Stops the loop after a given number of frames; with a screenshot file, the last frame's image
// is saved first (the capture happens when that frame has been drawn).
class FrameLimit final : public Engine::Behaviour {
public:
    FrameLimit(long frames, std::string screenshot, std::shared_ptr<ScreenshotResult> result)
        : frames_(frames), screenshot_(std::move(screenshot)), result_(std::move(result)) {}

protected:
    void Update() override {
        if (Engine::Time::FrameCount() < frames_)
            return;
        if (!screenshot_.empty() && !result_->requested) {
            result_->requested = true;
            Engine::Screenshot::RequestWindowCapture([file = screenshot_,
                                                      result = result_](const Engine::PixelImage& image) {
                try {
                    image.WritePng(file);
                    result->saved = true;
                    Engine::Log::Info("Screenshot of frame {} saved to {}", Engine::Time::FrameCount(), file);
                } catch (const std::exception& e) {
                    Engine::Log::Error("Screenshot not saved: {}", e.what());
                }
            });
        }
        Engine::Application::Quit(0);
    }

private:
    long frames_;
    std::string screenshot_;
    std::shared_ptr<ScreenshotResult> result_;
};

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The window driver, or nullptr for a headless run (with the reason logged).
std::unique_ptr<Engine::Driver> MakeDriver(const CommandLine& cl) {
    const bool screenshot = !cl.Screenshot.empty();
    if (cl.Headless && !screenshot)
        return nullptr;
    Engine::SdlDriverOptions options;
    options.Title = "Orvane";
    if (cl.Headless || !HasDisplay()) {
        if (!screenshot) {
            Engine::Log::Warning(
                "No display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
            return nullptr;
        }
        // Screenshots still need pictures: draw into a window nobody sees.
        options.Hidden = true;
        if (!HasDisplay())
            options.VideoDriver = "offscreen";
    }
    if (screenshot)
        options.VSync = false;
    try {
        return Engine::SdlDriver::Create(options);
    } catch (const Engine::SdlDriverException& e) {
        Engine::Log::Warning("No window: {}; running headless", e.what());
        return nullptr;
    }
}

} // namespace

int RunProgram(int argc, const char* const* argv) {
    CommandLine cl;
    try {
        cl = ParseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "orvane: %s\n%s", e.what(), UsageText().c_str());
        return 2;
    }
    if (cl.Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    return RunGame(cl);
}

int RunGame(const CommandLine& cl, const std::function<void(StartupHooks&)>& adjustHooks) {
    // Everything the game writes (logs, settings, saves, replays) is the user's alone.
    ::umask(077);
    if (cl.Headless && cl.Screenshot.empty() && !std::getenv("SDL_AUDIODRIVER")) {
        // Nobody listens to a headless run: its sound goes nowhere.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    Engine::ApplicationOptions options;
    options.VirtualClock = false;
    options.TargetFrameRate = 60;
    auto driver = MakeDriver(cl);
    if (!driver && !cl.Screenshot.empty()) {
        std::fprintf(stderr, "orvane: --screenshot needs a GL context, and none could be made\n");
        return 1;
    }
    const bool window = driver != nullptr;
    Engine::Application::Initialize(options, std::move(driver));
    Engine::TaskScheduler::Install();
    Engine::Application::Quitting().Subscribe([] { Engine::PlayerPrefs::Flush(); });
    // Each scene a run passes through is named in the log (what a player's bug report shows); once
    // per process, however many runs it holds.
    static const bool sceneLog = [] {
        Engine::SceneManager::SceneLoaded().Subscribe(
            [](Engine::Scene scene, Engine::LoadSceneMode) { Engine::Log::Info("Scene {} loaded", scene.Name()); });
        return true;
    }();
    (void)sceneLog;

    const long frames = cl.Frames >= 0 ? cl.Frames : (cl.Screenshot.empty() ? -1 : 1);
    auto screenshot = std::make_shared<ScreenshotResult>();
    if (frames >= 0) {
        auto* limit = Engine::GameObject::Create("[FrameLimit]");
        Engine::GameObject::DontDestroyOnLoad(limit);
        limit->AddComponent<FrameLimit>(frames, cl.Screenshot, screenshot);
        if (frames == 0)
            Engine::Application::Quit(0);
    }

    // One event system for the whole run: pointer and keys reach the UI of every scene, the
    // start-up, transfer and fatal boxes included.
    auto* events = Engine::GameObject::Create("[EventSystem]");
    Engine::GameObject::DontDestroyOnLoad(events);
    events->AddComponent<Engine::EventSystem>();

    RegisterStartupScene();
    ScenesControl::RegisterTransferScene();
    GameBootstrapper::ApplyResolution = window && cl.Screenshot.empty();
    GameBootstrapper::PrepareServices();
    StartupHooks hooks = GameBootstrapper::Hooks();
    if (adjustHooks)
        adjustHooks(hooks);
    const StartupOutcome outcome = GameBootstrapper::Initialize(hooks);
    if (outcome.Completed) {
        Engine::SceneManager::LoadScene(StartupLoadingUILauncher::SceneName);
        try {
            GameBootstrapper::SetupDialogs();
        } catch (const std::exception& e) {
            Engine::Log::Error("Dialogs not registered: {}", e.what());
        }
    }
    const int code = Engine::Application::Run();
    // The stores close here whatever way the run ended (the quit handler may never have been
    // registered): left to the static destructors they would close after the native library.
    Storage::VexStore::Dispose();
    // Likewise the online service's client, with the key rings of its signed cache.
    Integration::Cirrova::Shutdown();
    if (!cl.Screenshot.empty() && !screenshot->saved)
        return code == 0 ? 1 : code;
    return code;
}

} // namespace Bootstrap
