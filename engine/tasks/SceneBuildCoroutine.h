// Engine::RegisterSceneCoroutine: a scene whose builder is a coroutine that yields between frames of its
// build.
#pragma once

#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

#include <coroutine>
#include <functional>
#include <string>

namespace Engine {

// The handle a scene-building coroutine reports its progress through.
class SceneBuild {
public:
    // co_await build.Yield(0.4f): ends this frame's part of the build with 40 %
    // done; the coroutine goes on in the next frame's step, again with its
    // scene as the target of new objects.
    auto Yield(float progress) {
        struct Awaiter {
            SceneBuild& build;
            float progress;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) noexcept {
                build.progress_ = progress;
                build.waiting_ = handle;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this, progress};
    }
    float Progress() const { return progress_; }

private:
    friend struct SceneBuildState;
    float progress_ = 0;
    std::coroutine_handle<> waiting_;
};

// Builds a scene with a coroutine: it creates objects and co_awaits
// build.Yield(share done) to let a frame pass; the build is complete when the
// coroutine returns, and fails (see SceneManager::RegisterSteppedScene) when
// it throws. Objects should be created only between yields: after awaiting
// other work (a file, a task) the coroutine may resume outside its step, so
// co_await build.Yield(...) first to come back to the build.
using SceneCoroutine = std::function<Task<>(Scene, SceneBuild&)>;
void RegisterSceneCoroutine(std::string name, SceneCoroutine builder);

} // namespace Engine
