// Engine::GameObject: a named, tagged object in a scene that holds components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class RectTransform;

// An object in a scene: a name, a tag, a layer, an active flag, one Transform
// (or RectTransform) and any number of further components. Created with
// Create/CreateUI (in the active scene, or under a parent), owned by the
// engine and released by Object::Destroy.
class GameObject : public Object {
public:
    // A new active object with a Transform, in the scene being built, the
    // parent's scene or the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A new active object with a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    Transform* GetTransform() const { return transform_; }
    // The RectTransform, or nullptr for a plain object.
    RectTransform* GetRectTransform() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The scene the object belongs to.
    Scene GetScene() const { return Scene(sceneHandle_); }

    // Adds a component constructed from args. A RectTransform replaces the
    // plain Transform (children and placement carry over).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_base_of_v<Transform, T>) {
            static_assert(std::is_same_v<T, RectTransform>, "only RectTransform can replace the transform");
            return static_cast<T*>(ReplaceTransformWithRect());
        } else {
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T* raw = component.get();
            AttachComponent(std::move(component));
            return raw;
        }
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending())
                return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending())
                out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (auto* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its parents upwards.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->Parent())
            if (auto* c = t->GetGameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The first active object with this name / tag in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps a root object (and its hierarchy) across single scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

private:
    friend class ObjectRegistry;
    friend class Transform;
    friend class SceneManager;
    friend class SceneRegistry;
    GameObject(std::string name, bool rect);
    static GameObject* CreateWith(std::string name, Transform* parent, bool rect);

    void AttachComponent(std::unique_ptr<Component> component);
    Transform* ReplaceTransformWithRect();
    // Calls visit(object) depth-first while it returns true.
    template <typename F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!visit(*this))
            return false;
        for (Transform* child : transform_->Children())
            if (!child->GetGameObject()->VisitHierarchy(includeInactive, visit))
                return false;
        return true;
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int sceneHandle_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Every live component of type T in the loaded scenes (inactive objects too
// when asked), in creation order of their objects.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <typename T>
T* FindObjectOfType(bool includeInactive = false);

// All live game objects of the loaded scenes, in creation order.
const std::vector<GameObject*>& AllGameObjects();

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllGameObjects()) {
        if (go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy()))
            continue;
        if constexpr (std::is_same_v<T, GameObject>) {
            out.push_back(go);
        } else {
            for (auto* c : go->GetComponents<T>())
                out.push_back(c);
        }
    }
    return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllGameObjects()) {
        if (go->IsDestroyPending() || (!includeInactive && !go->ActiveInHierarchy()))
            continue;
        if (auto* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}

} // namespace Engine
