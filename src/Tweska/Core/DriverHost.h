// The persistent engine object a per-frame animator driver runs on, and its
// scene-unload and quit subscriptions.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>

namespace Tweska::Core {

// Keeps the live driver component of type Manager. One per driver, held by the
// driver's process-wide state. Manager must have OnExitApplication().
template <typename Manager>
class DriverHost {
public:
    // Creates the driver object unless a live one exists: a named object kept
    // across scene loads. onUnloaded is subscribed to scene unloads once per
    // process; the new instance's OnExitApplication to quitting (or, when the
    // instance is gone by then, clearWithoutInstance).
    void EnsureCreated(std::string_view objectName, void (*onUnloaded)(Engine::Scene),
                       void (*clearWithoutInstance)()) {
        if (instance_.IsAlive())
            return;
        Engine::GameObject* object = Engine::GameObject::Create(std::string(objectName));
        auto* component = object->AddComponent<Manager>();
        Engine::GameObject::DontDestroyOnLoad(object);
        object->SetActive(true);
        instance_ = component;
        if (!sceneSubscribed_) {
            sceneSubscribed_ = true;
            Engine::SceneManager::SceneUnloaded().Subscribe(onUnloaded);
        }
        if (quitSubscription_ != 0)
            Engine::Application::Quitting().Unsubscribe(quitSubscription_);
        quitSubscription_ = Engine::Application::Quitting().Subscribe([this, clearWithoutInstance] {
            if (Manager* live = instance_.Get())
                live->OnExitApplication();
            else
                clearWithoutInstance();
        });
    }

    // The live driver component, or nullptr.
    Manager* Instance() const { return instance_.Get(); }

    // Ends the quit subscription, destroys the driver's object and forgets it.
    void Retire(Manager& component) {
        if (quitSubscription_ != 0) {
            Engine::Application::Quitting().Unsubscribe(quitSubscription_);
            quitSubscription_ = 0;
        }
        if (Engine::GameObject* object = component.GetGameObject(); object && object->IsAlive())
            Engine::Object::Destroy(object);
        instance_.Reset();
    }

private:
    Engine::Ref<Manager> instance_;
    bool sceneSubscribed_ = false;
    Engine::SubscriptionId quitSubscription_ = 0;
};

} // namespace Tweska::Core
