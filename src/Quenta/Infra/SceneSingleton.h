// Quenta::SceneSingleton: scene objects registered by type; Quenta::GlobalSingleton: one hidden
// component per process, made on first use.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/Quenta/Infra/TypeName.h"

#include <stdexcept>
#include <typeindex>

namespace Quenta {

// Entries are keyed by the static type named at Register; they are never removed, and an entry
// whose object was destroyed stays until it is replaced. Main thread only.
class SceneSingleton {
public:
    template <typename T> static void Register(T* instance) {
        RegisterErased(typeid(T), ShortTypeName<T>(), instance);
    }
    // The live object registered as T; throws "'T' instance is not registered." or
    // "'T' instance is destroyed.".
    template <typename T> static T* Get() {
        return static_cast<T*>(GetErased(typeid(T), ShortTypeName<T>()));
    }
    template <typename T> static bool Exist() { return ExistErased(typeid(T)); }

private:
    static void RegisterErased(std::type_index type, const std::string& shortName, Engine::Object* instance);
    static Engine::Object* GetErased(std::type_index type, const std::string& shortName);
    static bool ExistErased(std::type_index type);
};

// Base of a component that exists once per process: `class X : public GlobalSingleton<X>`.
// Instance() makes a hidden object "[X]" kept across scene loads when none is alive.
template <typename T> class GlobalSingleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = instance_.Get())
            return live;
        Engine::GameObject* object = Engine::GameObject::Create("[" + ShortTypeName<T>() + "]");
        object->SetActive(true);
        Engine::GameObject::DontDestroyOnLoad(object);
        T* component = object->AddComponent<T>();
        instance_ = component;
        return component;
    }

private:
    static inline Engine::Ref<T> instance_;
};

} // namespace Quenta
