// Engine::Scene and Engine::SceneManager: named scenes built by code, loaded
// alone or on top of others, synchronously or over frames.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A value handle to a scene; stays valid to compare after the scene unloads.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    int Handle() const { return handle_; }
    // True while the handle names a scene that exists (loading or loaded).
    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    friend bool operator==(Scene a, Scene b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    // 0..0.9 while loading; 0.9 while waiting for activation; 1 when done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // When false, a load stops at 0.9 until set to true.
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Fired once when done; check IsDone before subscribing late.
    Event<AsyncOperation&> Completed;

    // Engine use: progress reports and completion.
    void SetProgress(float progress) { progress_ = progress; }
    void MarkDone() {
        progress_ = 1;
        done_ = true;
        Completed.Invoke(*this);
    }

private:
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

// Builds the content of a scene: creates its objects. Runs on the main thread.
using SceneBuilder = std::function<void(Scene)>;

// One step of a scene built over frames: creates part of the scene and returns
// the share of the build done so far (0..1). A load calls it once per frame
// (with the scene as the target of new objects) until it returns 1 or more.
using SceneBuildStep = std::function<float()>;
// Sets up a build over frames and returns its step. Runs on the main thread.
using SteppedSceneBuilder = std::function<SceneBuildStep(Scene)>;

// The registry of scenes by name and the loaded scenes.
class SceneManager {
public:
    // Registers or replaces the builder of a scene name.
    static void RegisterScene(std::string name, SceneBuilder builder);
    // Registers or replaces a scene built in steps. LoadSceneAsync then runs
    // one step per frame, with progress 0.9 × the step's share, while the
    // scenes loaded before stay on screen; the new scene's behaviours wake
    // (and the old scenes of a Single load go) only at activation, once the
    // build is complete and activation is allowed. LoadScene runs every step
    // at once. A step that throws ends the load: the exception is logged, the
    // half-built scene is destroyed and the operation completes.
    static void RegisterSteppedScene(std::string name, SteppedSceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredScenes();

    // Loads a scene now. Single unloads every other loaded scene first
    // (objects kept across loads stay). Throws SceneNotFoundException for an
    // unregistered name.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames. A scene of RegisterScene: progress in
    // frame 1, activation (the whole build) in the first frame where
    // activation is allowed, from frame 2 on. A stepped scene: see
    // RegisterSteppedScene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene: its objects are destroyed now, Unloaded fires.
    static bool UnloadScene(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static int LoadedSceneCount();
    static Scene GetSceneAt(int index);
    // The scene of objects kept across loads.
    static Scene DontDestroyOnLoadScene();

    // (scene, mode) after a scene's objects were built and woken.
    static Event<Scene, LoadSceneMode>& SceneLoaded();
    // (scene) after a scene's objects were destroyed; Name() still answers.
    static Event<Scene>& SceneUnloaded();
    // (previous, new) when the active scene changes.
    static Event<Scene, Scene>& ActiveSceneChanged();

    // Tears everything down (application exit and tests): destroys every
    // object, including kept ones, and forgets loaded scenes. Registrations stay.
    static void Reset();
};

// Raised for a scene name that was never registered.
class SceneNotFoundException : public std::runtime_error {
public:
    explicit SceneNotFoundException(const std::string& name)
        : std::runtime_error("Scene '" + name + "' couldn't be loaded because it has not been registered") {}
};

} // namespace Engine
