// Engine::ExecuteEvents: sends an event to the handlers of one object, or of the first object up
// the hierarchy that has one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <exception>
#include <type_traits>
#include <vector>

namespace Engine {

// Event dispatch. A component handles an event when it implements the handler interface, is not
// being destroyed and, for behaviours, is enabled on an active object. Handlers may add, remove
// or destroy components while they run; an exception escaping a handler is logged and the
// remaining handlers still run.
namespace ExecuteEvents {

// Whether go has at least one component that handles H.
template <typename H> bool CanHandle(const GameObject* go) {
    if (!go || !go->IsAlive() || !go->ActiveInHierarchy() || go->IsDestroyPending())
        return false;
    for (const auto& c : go->Components()) {
        if (c->IsDestroyPending() || !dynamic_cast<H*>(c.get()))
            continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsActiveAndEnabled())
            continue;
        return true;
    }
    return false;
}

// Calls method on every handler of H on target; true when there was one.
template <typename H, typename D, typename Arg>
requires std::is_base_of_v<D, Arg>
bool Execute(GameObject* target, Arg& data, void (H::*method)(D&)) {
    if (!CanHandle<H>(target))
        return false;
    // Collected first: handlers may change the component list.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (dynamic_cast<H*>(c.get()))
            handlers.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyPending())
            continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsActiveAndEnabled())
            continue;
        handled = true;
        try {
            (dynamic_cast<H*>(c)->*method)(data);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    return handled;
}

// The first object from go up through its parents that handles H, or nullptr.
template <typename H> GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
        if (CanHandle<H>(t->GetGameObject()))
            return t->GetGameObject();
    return nullptr;
}

// Sends the event to the first object from root upwards that handles it; returns that object.
template <typename H, typename D, typename Arg>
requires std::is_base_of_v<D, Arg> GameObject* ExecuteHierarchy(GameObject* root, Arg& data,
                                                                void (H::*method)(D&)) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler)
        Execute(handler, data, method);
    return handler;
}

} // namespace ExecuteEvents

} // namespace Engine
