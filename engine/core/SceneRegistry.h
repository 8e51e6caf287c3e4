// Engine-internal scene bookkeeping: the loaded scenes and their root objects.
#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;

// Data of one scene.
struct SceneData {
    int handle = 0;
    std::string name;
    bool loaded = false;
    std::vector<GameObject*> roots;
};

// The scenes that exist, the active one, and which scene new objects go to.
class SceneRegistry {
public:
    static SceneRegistry& Get();

    SceneData* Find(int handle);
    SceneData& Create(std::string name);
    void Remove(int handle);
    // Loaded scenes in load order (the kept-objects scene excluded).
    std::vector<SceneData*> Loaded();

    int ActiveHandle();
    void SetActiveHandle(int handle) { active_ = handle; }
    int KeptHandle();

    // The scene new root objects go to: the one being built, else the active one.
    int TargetHandle();
    void PushBuildTarget(int handle) { buildTargets_.push_back(handle); }
    void PopBuildTarget() { buildTargets_.pop_back(); }

    void AddRoot(GameObject& go, int handle);
    void RemoveRoot(GameObject& go);
    void Clear();
    // The name a handle had; answers after the scene is gone.
    const std::string& NameOf(int handle);

private:
    std::vector<std::unique_ptr<SceneData>> scenes_;
    int nextHandle_ = 0;
    int active_ = 0;
    int kept_ = 0;
    std::vector<int> buildTargets_;
    std::unordered_map<int, std::string> names_;
};

} // namespace Engine
