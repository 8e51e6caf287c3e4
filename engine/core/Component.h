// Engine::Component and Engine::Behaviour: what game objects are made of, and
// the per-frame callbacks of behaviours.
#pragma once

#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {

class GameObject;
class Transform;

// A part of a game object. Owned by its game object; destroyed with it.
class Component : public Object {
public:
    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    // The game object's name (components share it).
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;

    // Called when the owning object's parent changes / children change /
    // (for rect transforms) its rectangle changes size.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnRectTransformDimensionsChange() {}

    // Components live in ComponentPool's slabs (sized delete: the pool files a block by its size).
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ComponentPool::Free(block, size); }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class ObjectRegistry;
    GameObject* gameObject_ = nullptr;
};

// A component with an enabled flag and the engine's lifecycle callbacks.
//
// Order: Awake once when the object is first active in the hierarchy (at once
// when added to an active object; for a scene or template being built, after
// the whole build, every object woken before any starts); OnEnable each time
// it becomes enabled and active; Start once, before its first Update; then
// FixedUpdate, Update and LateUpdate each frame while enabled and active;
// OnDisable when it stops being so; OnDestroy when destruction takes effect.
// An exception escaping a callback is logged and the frame goes on. A class
// that does not override FixedUpdate, Update or LateUpdate costs nothing in
// that phase: the frame loop calls only the callbacks a class overrides.
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabledInHierarchy_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class ObjectRegistry;
    bool enabled_ = true;
    bool enabledInHierarchy_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Which of FixedUpdate, Update, LateUpdate the class overrides (bits 0..2),
    // read once when first started; the frame loop calls only those.
    std::uint8_t overrides_ = 0;
    bool overridesKnown_ = false;
    // Which of the registry's lists hold it (bit per list).
    std::uint8_t inLists_ = 0;
};

// A Behaviour is the usual base of game scripts.
using MonoBehaviour = Behaviour;

} // namespace Engine
