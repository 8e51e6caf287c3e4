// Scene builds written as coroutines, run as the steps of a stepped scene.
#include "engine/tasks/SceneBuildCoroutine.h"

#include <algorithm>
#include <memory>

namespace Engine {

// The coroutine of one build and where it stands; frees a coroutine left suspended at a yield.
struct SceneBuildState {
    SceneBuild build;
    Task<> task;
    bool started = false;

    SceneBuildState() = default;
    SceneBuildState(const SceneBuildState&) = delete;
    SceneBuildState& operator=(const SceneBuildState&) = delete;
    ~SceneBuildState() {
        if (build.waiting_)
            build.waiting_.destroy();
    }

    float Step(const SceneCoroutine& builder, Scene scene) {
        if (!started) {
            started = true;
            task = builder(scene, build);
        } else if (build.waiting_) {
            std::coroutine_handle<> h = build.waiting_;
            build.waiting_ = nullptr;
            h.resume();
        }
        if (task.IsCompleted()) {
            task.GetResult(); // rethrows the failure of the build
            return 1.0f;
        }
        // Only the coroutine's end completes the build.
        return std::min(build.progress_, 0.999f);
    }
};

void RegisterSceneCoroutine(std::string name, SceneCoroutine builder) {
    SceneManager::RegisterSteppedScene(
        std::move(name), [builder = std::move(builder)](Scene scene) -> SceneBuildStep {
            auto state = std::make_shared<SceneBuildState>();
            return [state, builder, scene]() -> float { return state->Step(builder, scene); };
        });
}

} // namespace Engine
