// Quenta::ObjectPool: reusable instances of object templates, registered under enum identifiers,
// handed out and returned by hand or after a time-out, and shrunk by a guard to recent demand.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "src/Quenta/Infra/EnumIdentifier.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quenta {

enum class PoolLifeCyclePolicy : std::int32_t {
    Eternity = 0,      // instances kept across scene loads
    DestroyOnLoad = 1, // the pool is emptied when its scene unloads
};

class PoolContext;
class PoolableObject;

// The handle of one instance, made once per instance and reused.
class PooledEntity {
public:
    Engine::GameObject* SceneObject = nullptr;
    Engine::Transform* Transform = nullptr;
    PoolableObject* PoolableController = nullptr;
    Engine::Component* MainComponent = nullptr;
    std::unordered_map<std::type_index, Engine::Component*> Components;

    // The listed component of type T; throws std::out_of_range for an unlisted type.
    template <typename T> T* GetComponent() const { return &dynamic_cast<T&>(*Components.at(typeid(T))); }
    // The main component as a T (nullptr when there is none); throws std::bad_cast for another type.
    template <typename T> T* GetMainComponent() const {
        return MainComponent ? &dynamic_cast<T&>(*MainComponent) : nullptr;
    }
};

// The component every pooled template carries.
class PoolableObject : public Engine::Behaviour {
public:
    // Seconds of fixed time after which an instance in use returns itself; 0 or less: never.
    float AutoReturnTimeOut = -1;
    Engine::Component* MainComponent = nullptr;
    std::vector<Engine::Component*> Components;
    // Run each time an idle instance is handed out again.
    Engine::Event<> OnReset;

    bool Using() const { return using_; }
    bool IsTemplate() const { return isTemplate_; }
    bool ReadyToDestroy() const { return readyToDestroy_; }
    PooledEntity* Entity() const { return entity_; }

    // Gives the instance back to its pool; nothing when it is not in use.
    void ReturnToPool();
    [[deprecated("Use ReturnToPool")]] void WaitForRecycle() { ReturnToPool(); }

protected:
    void FixedUpdate() override;

private:
    friend class PoolContext;
    friend class ObjectPool;
    friend class PoolGuard;
    bool using_ = false;
    bool isTemplate_ = false;
    bool readyToDestroy_ = false;
    PoolContext* pool_ = nullptr;
    PooledEntity* entity_ = nullptr;
    float autoReturnTime_ = 0;
};

// One pool.
class PoolContext {
public:
    PoolContext(std::string templatePath, EnumIdentifier id, PoolLifeCyclePolicy policy,
                std::uint32_t minimumObjectCount, std::vector<std::type_index> componentTypes);

    const std::string& Template() const { return template_; }
    const std::string& Name() const { return name_; }
    const EnumIdentifier& ID() const { return id_; }
    template <typename E> E GetID() const { return id_.As<E>(); }
    PoolLifeCyclePolicy LifeCyclePolicy() const { return policy_; }
    std::uint32_t MinimumObjectCount() const { return minimumObjectCount_; }
    const std::vector<std::type_index>& ComponentTypes() const { return componentTypes_; }
    // Every instance made and not destroyed by the pool, in use or idle.
    const std::vector<std::unique_ptr<PooledEntity>>& AllObjects() const { return objects_; }

    PooledEntity* Produce();
    PooledEntity* Request();
    void ReturnToPool(PooledEntity* entity);
    void Prepare(int count);
    void RecycleAllObjects();
    void Clear();
    // Idle instances.
    std::size_t GetObjectCount() const { return idle_.size(); }
    Engine::Transform* GetPoolParent() const;

    std::uint32_t CurrentUsage = 0;
    std::deque<std::uint32_t> UsageRecords;
    std::uint32_t PeriodUsage = 0;
    std::uint32_t IdleTick = 0;

private:
    friend class PoolGuard;
    friend class ObjectPool;
    // Destroys the top idle instance (guard shrinking).
    void DestroyTopIdle();

    std::string template_;
    std::string name_;
    EnumIdentifier id_;
    PoolLifeCyclePolicy policy_;
    std::uint32_t minimumObjectCount_;
    std::vector<std::type_index> componentTypes_;
    std::vector<std::unique_ptr<PooledEntity>> objects_;
    std::vector<PooledEntity*> idle_;
};

// Samples every pool once a second and destroys idle instances beyond recent demand, one per pool
// per fixed step. Lives on "[Object Pool]".
class PoolGuard : public Engine::Behaviour {
public:
    static constexpr int usageTrackCount = 10;
    // Idle instances a pool keeps: minimum + max(current, period / 10) − current − max(idleTick − 10, 0).
    static std::int64_t KeepCount(std::uint32_t minimum, std::uint32_t currentUsage, std::uint32_t periodUsage,
                                  std::uint32_t idleTick);
    // One sample of a pool's usage.
    static void Sample(PoolContext& pool);

protected:
    void FixedUpdate() override;

private:
    float accumulator_ = 0;
};

// Lives on "[Scene Object Pool]" in the active scene; clears the scene pools when it ends.
class ScenePoolGuard : public Engine::Behaviour {
public:
    static ScenePoolGuard* Instance();
    static std::vector<EnumIdentifier>& ScenePoolIds();

protected:
    void Awake() override;
    void OnDestroy() override;
};

class ObjectPool {
public:
    static bool AutoReleaseUnusedObjects();
    static void SetAutoReleaseUnusedObjects(bool on);

    // Registers a pool of the template at templatePath (Engine::Templates). A second registration
    // of the id with the same template and policy only warns; otherwise it throws
    // std::invalid_argument. A template without PoolableObject throws std::logic_error.
    template <typename E>
    static void EnsureTemplateRegistered(E id, const std::string& templatePath, std::uint32_t minimumObjectCount,
                                         PoolLifeCyclePolicy policy) {
        Register(EnumIdentifier::Wrap(id), templatePath, minimumObjectCount, policy);
    }
    // An instance, inactive, under parent (world position not kept). Throws std::out_of_range for
    // an unregistered id.
    template <typename E> static PooledEntity* Request(E id, Engine::Transform* parent = nullptr) {
        return RequestById(EnumIdentifier::Wrap(id), parent);
    }
    template <typename E>
    static void Request(E id, const std::function<void(PooledEntity*)>& handler, Engine::Transform* parent) {
        handler(Request(id, parent));
    }
    template <typename E> static Engine::GameObject* RequestSceneObject(E id, Engine::Transform* parent = nullptr) {
        return Request(id, parent)->SceneObject;
    }
    template <typename T, typename E> static T* RequestMainComponent(E id, Engine::Transform* parent = nullptr) {
        return Request(id, parent)->template GetMainComponent<T>();
    }
    template <typename T, typename E> static T* RequestComponent(E id, Engine::Transform* parent = nullptr) {
        return Request(id, parent)->template GetComponent<T>();
    }
    // Throws std::out_of_range for an object no pool made.
    static void ReturnToPool(Engine::GameObject* sceneObject);
    template <typename E> static void ReturnAllObjects(E id) { Context(EnumIdentifier::Wrap(id)).RecycleAllObjects(); }
    template <typename E> static void UnregisterTemplateAndDestroy(E id) { Unregister(EnumIdentifier::Wrap(id)); }

    // The pool of an id; throws std::out_of_range when it is not registered.
    static PoolContext& Context(const EnumIdentifier& id);
    static bool IsRegistered(const EnumIdentifier& id);
    static std::vector<PoolContext*> Contexts();

    // Engine use.
    static void EnsureInitialized();
    static void CreateScenePoolGuard();
    static Engine::Transform* PoolParent();
    static Engine::Transform* ScenePoolParent();
    static void Forget(Engine::GameObject* object);
    static void Remember(Engine::GameObject* object, PoolableObject* poolable);

private:
    static void Register(const EnumIdentifier& id, const std::string& templatePath, std::uint32_t minimumObjectCount,
                         PoolLifeCyclePolicy policy);
    static PooledEntity* RequestById(const EnumIdentifier& id, Engine::Transform* parent);
    static void Unregister(const EnumIdentifier& id);
};

} // namespace Quenta
