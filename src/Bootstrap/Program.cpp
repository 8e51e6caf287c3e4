// Program start-up until the start-up chain takes over.
#include "src/Bootstrap/Program.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Bootstrap/CommandLine.h"

#include <cstdio>
#include <stdexcept>

namespace Bootstrap {

namespace {

// Stops the loop after a given number of frames.
class FrameLimit final : public Engine::Behaviour {
public:
    explicit FrameLimit(long frames) : frames_(frames) {}

protected:
    void Update() override {
        if (Engine::Time::FrameCount() >= frames_)
            Engine::Application::Quit(0);
    }

private:
    long frames_;
};

// Reports once a second how long the placeholder has run.
class Heartbeat final : public Engine::Behaviour {
protected:
    void Start() override { Engine::Log::Info("Starting the game……"); }
    void Update() override {
        elapsed_ += Engine::Time::UnscaledDeltaTime();
        if (elapsed_ >= 1.0f) {
            elapsed_ -= 1.0f;
            Engine::Log::Info("frame {}, {:.1f} s", Engine::Time::FrameCount(),
                              Engine::Time::UnscaledTimeAsDouble());
        }
    }

private:
    float elapsed_ = 0;
};

void RegisterScenes() {
    // The start-up chain replaces this placeholder with its own scenes.
    Engine::SceneManager::RegisterScene("Placeholder", [](Engine::Scene) {
        auto* root = Engine::GameObject::Create("[Placeholder]");
        root->AddComponent<Heartbeat>();
    });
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

    Engine::ApplicationOptions options;
    options.VirtualClock = false;
    options.TargetFrameRate = 60;
    if (!cl.Headless)
        Engine::Log::Warning("No window back end is built in yet; running headless");
    Engine::Application::Initialize(options);
    Engine::TaskScheduler::Install();
    Engine::Application::Quitting().Subscribe([] { Engine::PlayerPrefs::Flush(); });

    RegisterScenes();
    Engine::SceneManager::LoadScene("Placeholder");
    if (cl.Frames >= 0) {
        auto* limit = Engine::GameObject::Create("[FrameLimit]");
        Engine::GameObject::DontDestroyOnLoad(limit);
        limit->AddComponent<FrameLimit>(cl.Frames);
        if (cl.Frames == 0)
            Engine::Application::Quit(0);
    }
    return Engine::Application::Run();
}

} // namespace Bootstrap
