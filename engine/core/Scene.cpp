// Scene registry, scene loading and unloading, and the scene events.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneRegistry.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Engine {

// --- SceneRegistry -------------------------------------------------------

SceneRegistry& SceneRegistry::Get() {
    static SceneRegistry registry;
    return registry;
}

// Handles start at 1, so the 0 of a default Scene finds nothing and such a Scene is never valid.
SceneData* SceneRegistry::Find(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle)
            return s.get();
    return nullptr;
}

SceneData& SceneRegistry::Create(std::string name) {
    auto data = std::make_unique<SceneData>();
    // Clear leaves the counter running, so a handle from before a Clear cannot match a scene made
    // after it.
    data->handle = ++nextHandle_;
    data->name = std::move(name);
    // A second copy of the name, which Remove leaves in place so that NameOf can answer for scenes
    // already gone.
    names_[data->handle] = data->name;
    // Each SceneData sits in its own allocation, so the returned reference stays good when scenes_
    // grows.
    scenes_.push_back(std::move(data));
    return *scenes_.back();
}

void SceneRegistry::Remove(int handle) {
    std::erase_if(scenes_, [handle](auto& s) { return s->handle == handle; });
}

// The result is a snapshot, so callers can unload scenes while looping over it. Scenes still being
// built in steps are left out because their loaded flag is false.
std::vector<SceneData*> SceneRegistry::Loaded() {
    std::vector<SceneData*> out;
    for (auto& s : scenes_)
        if (s->loaded && s->handle != kept_)
            out.push_back(s.get());
    return out;
}

// This getter can create a scene: when active_ is 0 or names a removed scene, an empty "Untitled"
// one takes its place. Code that only wants to compare handles must therefore ask before it
// removes the active scene.
int SceneRegistry::ActiveHandle() {
    if (!Find(active_)) {
        // There is always an active scene: start with an empty one.
        SceneData& s = Create("Untitled");
        s.loaded = true;
        active_ = s.handle;
    }
    return active_;
}

int SceneRegistry::KeptHandle() {
    if (!Find(kept_)) {
        SceneData& s = Create("DontDestroyOnLoad");
        s.loaded = true;
        kept_ = s.handle;
    }
    return kept_;
}

// Build targets form a stack, so a load started inside another scene's builder gets its own
// objects, and the outer scene becomes the target again after the pop.
int SceneRegistry::TargetHandle() { return buildTargets_.empty() ? ActiveHandle() : buildTargets_.back(); }

void SceneRegistry::AddRoot(GameObject& go, int handle) {
    SceneData* s = Find(handle);
    // An unknown handle falls back to the active scene, which ActiveHandle guarantees to exist, so
    // s is not null below.
    if (!s)
        s = Find(ActiveHandle());
    go.sceneHandle_ = s->handle;
    s->roots.push_back(&go);
}

void SceneRegistry::RemoveRoot(GameObject& go) {
    // Searched from the back: bulk destruction goes newest first, so this stays cheap.
    if (SceneData* s = Find(go.sceneHandle_)) {
        auto it = std::find(s->roots.rbegin(), s->roots.rend(), &go);
        // A reverse iterator's base() points one element further on. With roots {A, B, C} and B
        // found, it.base() is C and std::next(it).base() is B, the element to erase.
        if (it != s->roots.rend())
            s->roots.erase(std::next(it).base());
    }
}

// Keeps names_ and nextHandle_. With both handles at 0, the active and kept scenes are created
// again when next asked for.
void SceneRegistry::Clear() {
    scenes_.clear();
    buildTargets_.clear();
    active_ = 0;
    kept_ = 0;
}

const std::string& SceneRegistry::NameOf(int handle) {
    static const std::string empty;
    auto it = names_.find(handle);
    return it == names_.end() ? empty : it->second;
}

// --- Scene ---------------------------------------------------------------

bool Scene::IsValid() const { return SceneRegistry::Get().Find(handle_) != nullptr; }

bool Scene::IsLoaded() const {
    const SceneData* s = SceneRegistry::Get().Find(handle_);
    return s && s->loaded;
}

const std::string& Scene::Name() const { return SceneRegistry::Get().NameOf(handle_); }

int Scene::RootCount() const {
    const SceneData* s = SceneRegistry::Get().Find(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}

// Leaves out roots whose destruction is pending, while RootCount counts them, so the two can
// disagree within a frame.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    const SceneData* s = SceneRegistry::Get().Find(handle_);
    if (!s)
        return {};
    std::vector<GameObject*> out;
    for (GameObject* g : s->roots)
        if (!g->IsDestroyPending())
            out.push_back(g);
    return out;
}

// --- SceneManager ----------------------------------------------------------

namespace {

// How a scene name is built: all at once, or in steps.
struct Registration {
    SceneBuilder whole;
    SteppedSceneBuilder stepped;
};

// One queued request. An unload uses scene as its target; a load uses name and mode, and a stepped
// load fills in scene when its first step runs.
struct PendingOperation {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene scene;
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
    // A stepped build under way: its step (empty once the build is complete)
    // and the behaviours it created, which wake at activation.
    bool stepped = false;
    SceneBuildStep step;
    bool built = false;
    std::vector<Ref<Behaviour>> held;
};

// The transparent comparator std::less<> lets the builders be looked up by string_view without
// making a std::string.
struct ManagerState {
    std::map<std::string, Registration, std::less<>> builders;
    // A deque: a step or a load handler may queue more while the front one runs.
    std::deque<PendingOperation> pending;
    bool hookInstalled = false;
    Event<Scene, LoadSceneMode> loaded;
    Event<Scene> unloaded;
    Event<Scene, Scene> activeChanged;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

void DestroySceneObjects(SceneData& data) {
    // Loops over a copy because destroying an object can change data.roots. The IsAlive test skips
    // roots that an earlier destruction in this loop already took along.
    auto roots = data.roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->IsAlive())
            Object::DestroyImmediate(*it);
    data.roots.clear();
}

// The handle is copied first because Remove frees data. SceneUnloaded handlers thus get a Scene
// that is no longer valid but still has its name. Single loads pass false for reassignActive,
// since they choose the new active scene themselves.
void UnloadNow(SceneData& data, bool reassignActive) {
    const Scene scene(data.handle);
    DestroySceneObjects(data);
    data.loaded = false;
    auto& registry = SceneRegistry::Get();
    // Asked before Remove, because afterwards ActiveHandle would find the active scene missing and
    // create an empty one.
    const bool wasActive = registry.ActiveHandle() == data.handle;
    registry.Remove(data.handle);
    State().unloaded.Invoke(scene);
    if (wasActive && reassignActive) {
        auto loaded = registry.Loaded();
        // The oldest remaining scene takes over. With scenes 1 and 2 loaded and 1 active,
        // unloading 1 makes 2 active and reports (1, 2).
        if (!loaded.empty()) {
            registry.SetActiveHandle(loaded.front()->handle);
            State().activeChanged.Invoke(scene, Scene(loaded.front()->handle));
        }
    }
}

void AdvancePending();

// The flag keeps repeated asynchronous calls from adding a second hook, which would advance the
// queue twice per frame.
void InstallHook() {
    auto& state = State();
    if (state.hookInstalled)
        return;
    state.hookInstalled = true;
    PlayerLoop::AddHook(FramePhase::Initialization, 0, [] { AdvancePending(); });
}

} // namespace

// Replaces the whole entry, so a name has either a whole builder or a stepped one. LoadScene
// relies on this when it tests whole for emptiness.
void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    State().builders[std::move(name)] = Registration{std::move(builder), {}};
}

void SceneManager::RegisterSteppedScene(std::string name, SteppedSceneBuilder builder) {
    State().builders[std::move(name)] = Registration{{}, std::move(builder)};
}

bool SceneManager::IsRegistered(std::string_view name) { return State().builders.contains(name); }

std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> out;
    for (auto& [name, _] : State().builders)
        out.push_back(name);
    return out;
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto& state = State();
    auto it = state.builders.find(name);
    if (it == state.builders.end())
        throw SceneNotFoundException(std::string(name));
    // A copy, so a builder that registers its own name again does not replace the function that is
    // running.
    SceneBuilder builder = it->second.whole;
    // Steps returning 0.5 and then 1.0 mean two calls. An empty step ends the loop at once and
    // leaves the scene empty.
    if (!builder) {
        // A stepped scene loaded at once: every step now.
        builder = [stepped = it->second.stepped](Scene scene) {
            SceneBuildStep step = stepped(scene);
            while (step && step() < 1.0f) {
            }
        };
    }
    auto& registry = SceneRegistry::Get();
    // On the first load this creates the empty "Untitled" scene, which a Single load then unloads
    // and reports as the previous one.
    const Scene previous(registry.ActiveHandle());

    if (mode == LoadSceneMode::Single) {
        // Kept objects live in their own scene and are untouched.
        for (SceneData* s : registry.Loaded())
            UnloadNow(*s, false);
    }
    SceneData& data = registry.Create(std::string(name));
    const Scene scene(data.handle);
    if (mode == LoadSceneMode::Single) {
        // Set before the build, so code in the builder already sees the new scene as active; the
        // event waits until the objects have woken.
        registry.SetActiveHandle(data.handle);
    }

    auto& objects = ObjectRegistry::Get();
    // The deferral and the build target must be undone on both the normal and the throwing path,
    // or later objects would stay asleep or land in this scene.
    objects.BeginDeferWake();
    registry.PushBuildTarget(data.handle);
    try {
        builder(scene);
    } catch (...) {
        // After a failed build the scene stays, marked as loaded so that UnloadScene accepts it.
        // Neither event below fires.
        registry.PopBuildTarget();
        objects.EndDeferWake();
        data.loaded = true;
        throw;
    }
    registry.PopBuildTarget();
    // Set before the deferral ends, so behaviours that wake there find their scene loaded.
    data.loaded = true;
    objects.EndDeferWake();

    if (mode == LoadSceneMode::Single)
        state.activeChanged.Invoke(previous, scene);
    state.loaded.Invoke(scene, mode);
    return scene;
}

// An unknown name throws here, in the caller, and not later in the frame loop. Nothing is built
// until the hook reaches this operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name))
        throw SceneNotFoundException(std::string(name));
    InstallHook();
    auto op = std::make_shared<AsyncOperation>();
    PendingOperation p;
    p.name = std::string(name);
    p.mode = mode;
    p.op = op;
    p.stepped = static_cast<bool>(State().builders.find(name)->second.stepped);
    State().pending.push_back(std::move(p));
    return op;
}

bool SceneManager::UnloadScene(Scene scene) {
    auto& registry = SceneRegistry::Get();
    SceneData* data = registry.Find(scene.Handle());
    if (!data || !data->loaded || data->handle == registry.KeptHandle())
        return false;
    // Loaded leaves out the kept scene, so that one does not count as a remaining scene.
    if (registry.Loaded().size() <= 1) {
        Log::Warning("Unloading the last loaded scene is not supported");
        return false;
    }
    UnloadNow(*data, true);
    return true;
}

// The scene is checked only when its turn comes. The operation also completes if UnloadScene then
// refuses, so IsDone means handled, and Scene::IsLoaded tells the outcome.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    InstallHook();
    auto op = std::make_shared<AsyncOperation>();
    PendingOperation p;
    p.kind = PendingOperation::Kind::Unload;
    p.mode = LoadSceneMode::Additive;
    p.scene = scene;
    p.op = op;
    State().pending.push_back(std::move(p));
    return op;
}

namespace {
// Runs one step of a stepped load; true once the build is complete. A failed
// step destroys what was built and throws on.
bool StepBuild(PendingOperation& p) {
    auto& registry = SceneRegistry::Get();
    auto& objects = ObjectRegistry::Get();
    // The first step creates the scene with loaded still false, which hides it from Loaded and
    // makes UnloadScene refuse it.
    if (!p.scene.IsValid()) {
        SceneData& data = registry.Create(p.name);
        p.scene = Scene(data.handle);
    }
    // Opened and closed around each single step, so objects that running scenes create between
    // steps go to the active scene and wake normally.
    objects.BeginDeferWake();
    registry.PushBuildTarget(p.scene.Handle());
    float done = 0;
    try {
        // The set-up and the first step happen in the same frame. The name is looked up anew, so a
        // scene registered differently since the request fails here.
        if (!p.step) {
            auto it = State().builders.find(p.name);
            if (it == State().builders.end() || !it->second.stepped)
                throw SceneNotFoundException(p.name);
            p.step = it->second.stepped(p.scene);
        }
        done = p.step ? p.step() : 1.0f;
    } catch (...) {
        // The returned behaviours are dropped, not woken, and held is emptied before their objects
        // are destroyed.
        registry.PopBuildTarget();
        objects.EndDeferWakeHolding();
        p.held.clear();
        if (SceneData* data = registry.Find(p.scene.Handle())) {
            DestroySceneObjects(*data);
            registry.Remove(data->handle);
        }
        throw;
    }
    registry.PopBuildTarget();
    for (auto& b : objects.EndDeferWakeHolding())
        p.held.push_back(std::move(b));
    if (done < 1.0f) {
        // A share of 0.5 reports 0.45, and a negative share reports 0. The last tenth is left for
        // activation.
        p.op->SetProgress(0.9f * std::max(0.0f, done));
        return false;
    }
    // Frees whatever the step captured. Since an empty step would start the build again, built
    // must be set to keep AdvancePending from calling this function once more.
    p.step = nullptr;
    p.built = true;
    p.op->SetProgress(0.9f);
    return true;
}

// Makes a completely built scene the loaded one: a Single load unloads the others first.
void ActivateBuilt(PendingOperation& p) {
    auto& registry = SceneRegistry::Get();
    SceneData* data = registry.Find(p.scene.Handle());
    if (!data)
        return;
    const Scene previous(registry.ActiveHandle());
    if (p.mode == LoadSceneMode::Single)
        for (SceneData* s : registry.Loaded())
            UnloadNow(*s, false);
    // Set only after the loop above; otherwise Loaded would include the new scene and a Single
    // load would unload it too.
    data->loaded = true;
    if (p.mode == LoadSceneMode::Single)
        registry.SetActiveHandle(data->handle);
    // The behaviours wake only now, when the scene is loaded and, for a Single load, active.
    auto held = std::move(p.held);
    ObjectRegistry::Get().WakeHeld(held);
    if (p.mode == LoadSceneMode::Single)
        State().activeChanged.Invoke(previous, p.scene);
    State().loaded.Invoke(p.scene, p.mode);
}

// Runs once per frame. An early return keeps the operation at the front for the next frame;
// reaching the end completes it, also after a logged exception.
void AdvancePending() {
    auto& state = State();
    if (state.pending.empty())
        return;
    // Operations run in order; only the first one advances each frame.
    PendingOperation& p = state.pending.front();
    ++p.framesWaited;
    if (p.kind == PendingOperation::Kind::Unload) {
        SceneManager::UnloadScene(p.scene);
    } else if (p.stepped) {
        try {
            if (!p.built && !StepBuild(p))
                return;
            // A load held back here also holds up every operation queued behind it.
            if (!p.op->AllowSceneActivation())
                return;
            ActivateBuilt(p);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    } else {
        // Frame 1 only reports 0.5. Frame 2 reports 0.9 and, if activation is allowed, does the
        // whole load.
        if (p.framesWaited == 1) {
            p.op->SetProgress(0.5f);
            return;
        }
        p.op->SetProgress(0.9f);
        if (!p.op->AllowSceneActivation())
            return;
        try {
            SceneManager::LoadScene(p.name, p.mode);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    // The pointer is copied because pop_front destroys the entry. Popping before MarkDone means
    // Completed handlers see a queue without this operation.
    auto op = state.pending.front().op;
    state.pending.pop_front();
    op->MarkDone();
}
} // namespace

Scene SceneManager::GetActiveScene() { return Scene(SceneRegistry::Get().ActiveHandle()); }

// Returns true without an event when the scene is already active. Scenes still being built and the
// kept scene are refused.
bool SceneManager::SetActiveScene(Scene scene) {
    auto& registry = SceneRegistry::Get();
    SceneData* data = registry.Find(scene.Handle());
    if (!data || !data->loaded || data->handle == registry.KeptHandle())
        return false;
    const Scene previous(registry.ActiveHandle());
    if (previous == scene)
        return true;
    registry.SetActiveHandle(scene.Handle());
    State().activeChanged.Invoke(previous, scene);
    return true;
}

// If several loaded scenes share the name, the one created first is returned.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (SceneData* s : SceneRegistry::Get().Loaded())
        if (s->name == name)
            return Scene(s->handle);
    return Scene();
}

int SceneManager::LoadedSceneCount() {
    // Called for its side effect: it creates the empty scene if there is no active one, so the
    // count is not 0 before the first load.
    SceneRegistry::Get().ActiveHandle();
    return static_cast<int>(SceneRegistry::Get().Loaded().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto loaded = SceneRegistry::Get().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size()))
        return Scene();
    return Scene(loaded[static_cast<std::size_t>(index)]->handle);
}

Scene SceneManager::DontDestroyOnLoadScene() { return Scene(SceneRegistry::Get().KeptHandle()); }

Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return State().loaded; }
Event<Scene>& SceneManager::SceneUnloaded() { return State().unloaded; }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return State().activeChanged; }

// Objects go first, while the scenes they belong to still exist. Pending operations are dropped
// without MarkDone, so their Completed event does not fire. Event subscribers and the installed
// hook stay.
void SceneManager::Reset() {
    ObjectRegistry::Get().DestroyAll();
    SceneRegistry::Get().Clear();
    State().pending.clear();
}

} // namespace Engine
