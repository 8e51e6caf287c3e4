// Game objects: creation, components, activation, lookup and kept objects.
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneRegistry.h"

namespace Engine {

// Builds game objects and keeps them in step with the object and scene registries. CreateWith
// passes a new object to ObjectRegistry, which owns it from then on, files it as a scene root and
// moves it under its parent if it has one. The constructor puts the transform at components_[0],
// the slot that ReplaceTransformWithRect later swaps. Lookups walk the registry's object list and
// pass over objects that are inactive or about to be destroyed.
GameObject::GameObject(std::string name, bool rect) {
    SetName(std::move(name));
    std::unique_ptr<Transform> t = rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) { return CreateWith(std::move(name), parent, false); }

GameObject* GameObject::CreateUI(std::string name, Transform* parent) { return CreateWith(std::move(name), parent, true); }

GameObject* GameObject::CreateWith(std::string name, Transform* parent, bool rect) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), rect));
    GameObject* go = owned.get();
    ObjectRegistry::Get().Adopt(std::move(owned));
    SceneRegistry::Get().AddRoot(*go, SceneRegistry::Get().TargetHandle());
    if (parent)
        go->transform_->SetParent(parent, false);
    // Comes last, once the parent is set, because being active in the hierarchy depends on the
    // parents. Until then activeInHierarchy_ is false.
    ObjectRegistry::Get().RefreshActive(*go);
    return go;
}

RectTransform* GameObject::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    ObjectRegistry::Get().RefreshActive(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Owner and list entry are in place by now, so an Awake run at once can reach the game object
    // and its other components.
    ObjectRegistry::Get().ComponentAdded(*this, *raw);
}

Transform* GameObject::ReplaceTransformWithRect() {
    // Adding a RectTransform twice returns the one already there.
    if (auto* rect = GetRectTransform())
        return rect;
    auto rect = std::make_unique<RectTransform>();
    Transform* old = transform_;
    rect->gameObject_ = this;
    rect->parent_ = old->parent_;
    rect->children_ = std::move(old->children_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    old->children_.clear();
    for (Transform* child : rect->children_)
        child->parent_ = rect.get();
    // Takes over the old transform's slot in the parent's list, which keeps the sibling order.
    if (old->parent_)
        for (auto& sibling : old->parent_->children_)
            if (sibling == old)
                sibling = rect.get();
    rect->SetLocalRotation(old->LocalRotation());
    rect->SetLocalScale(old->LocalScale());
    // The qualified name picks Transform's own version of the setter.
    rect->Transform::SetLocalPosition(old->LocalPosition());
    // The rectangle and its rectangle children measure from their new parents from now on.
    rect->RefreshAnchorReference();
    for (Transform* child : rect->children_)
        if (child->isRect_)
            static_cast<RectTransform*>(child)->RefreshAnchorReference();
    transform_ = rect.get();
    // The old transform dies with the swap; weak references to it read as gone.
    components_[0]->MarkDestroyed();
    // Frees the old transform, so the parent, the children and transform_ must all point to the
    // new one before this.
    components_[0] = std::move(rect);
    return transform_;
}

GameObject* GameObject::Find(std::string_view name) {
    // The list is in creation order, so of several matches the oldest object wins.
    for (GameObject* go : ObjectRegistry::Get().AllObjects())
        if (go->ActiveInHierarchy() && !go->IsDestroyPending() && go->Name() == name)
            return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : ObjectRegistry::Get().AllObjects())
        if (go->ActiveInHierarchy() && !go->IsDestroyPending() && go->tag_ == tag)
            return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : ObjectRegistry::Get().AllObjects())
        if (go->ActiveInHierarchy() && !go->IsDestroyPending() && go->tag_ == tag)
            out.push_back(go);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!Engine::IsAlive(object))
        return;
    Transform* root = object->transform_->Root();
    if (root != object->transform_)
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '{}'", object->Name());
    // From here on the root stands in for the object: asked to keep a child, the call keeps the
    // whole hierarchy above and around it.
    GameObject* go = root->GetGameObject();
    auto& scenes = SceneRegistry::Get();
    const int kept = scenes.KeptHandle();
    if (go->sceneHandle_ == kept)
        return;
    // Done while the root still carries its old scene handle; the new handle is then set on the
    // whole hierarchy, not just the root.
    scenes.RemoveRoot(*go);
    scenes.AddRoot(*go, kept);
    Transform::SetSceneRecursive(*root, kept);
}

const std::vector<GameObject*>& AllGameObjects() { return ObjectRegistry::Get().AllObjects(); }

} // namespace Engine
