// Object pools, the pool guard's shrinking and the scene pool guard.
#include "src/Quenta/Pooling/ObjectPool.h"

#include "engine/core/Time.h"
#include "src/Quenta/Infra/DebugLog.h"
#include "src/Quenta/Infra/TemplateCopy.h"

#include <algorithm>
#include <stdexcept>

namespace Quenta {

namespace {

struct PoolState {
    bool autoRelease = true;
    bool initialized = false;
    std::unordered_map<EnumIdentifier, std::unique_ptr<PoolContext>> contexts;
    // Insertion order of the pools, for the guard's walk.
    std::vector<EnumIdentifier> order;
    std::unordered_map<Engine::GameObject*, PoolableObject*> objectDict;
    // The inactive copies that stand for the templates (their PoolableObject is the template's).
    std::unordered_map<std::string, Engine::Ref<Engine::GameObject>> templateObjects;
    Engine::Ref<Engine::Transform> poolParent;
    Engine::Ref<Engine::Transform> scenePoolParent;
    Engine::Ref<ScenePoolGuard> scenePoolGuard;
    std::vector<EnumIdentifier> scenePoolIds;
};

PoolState& State() {
    static PoolState state;
    return state;
}

// Everything the pools knew goes with "[Object Pool]" (the end of the run, or a test's teardown).
void ForgetEverything() {
    PoolState& s = State();
    s.initialized = false;
    s.contexts.clear();
    s.order.clear();
    s.objectDict.clear();
    s.templateObjects.clear();
    s.scenePoolIds.clear();
}

} // namespace

// ---- PoolableObject ----

void PoolableObject::ReturnToPool() {
    if (!using_)
        return;
    using_ = false;
    GetTransform()->SetParent(nullptr, true);
    if (pool_)
        pool_->ReturnToPool(entity_);
    autoReturnTime_ = 0;
}

void PoolableObject::FixedUpdate() {
    if (!using_ || AutoReturnTimeOut <= 0)
        return;
    autoReturnTime_ += Engine::Time::FixedDeltaTime();
    if (autoReturnTime_ >= AutoReturnTimeOut) {
        ReturnToPool();
        autoReturnTime_ = 0;
    }
}

// ---- PoolContext ----

PoolContext::PoolContext(std::string templatePath, EnumIdentifier id, PoolLifeCyclePolicy policy,
                         std::uint32_t minimumObjectCount, std::vector<std::type_index> componentTypes)
    : template_(std::move(templatePath)), name_(id.ToString()), id_(id), policy_(policy),
      minimumObjectCount_(minimumObjectCount), componentTypes_(std::move(componentTypes)) {}

Engine::Transform* PoolContext::GetPoolParent() const {
    switch (policy_) {
    case PoolLifeCyclePolicy::Eternity:
        return ObjectPool::PoolParent();
    case PoolLifeCyclePolicy::DestroyOnLoad:
        return ObjectPool::ScenePoolParent();
    }
    return nullptr;
}

PooledEntity* PoolContext::Produce() {
    Engine::GameObject* object = InstantiateInactive(template_, GetPoolParent());
    auto* poolable = object->GetComponent<PoolableObject>();
    ObjectPool::Remember(object, poolable);
    if (policy_ == PoolLifeCyclePolicy::Eternity && object->GetTransform()->Parent() == nullptr)
        Engine::GameObject::DontDestroyOnLoad(object);
    auto entity = std::make_unique<PooledEntity>();
    entity->SceneObject = object;
    entity->Transform = object->GetTransform();
    entity->PoolableController = poolable;
    entity->MainComponent = poolable->MainComponent;
    for (Engine::Component* component : poolable->Components)
        if (component)
            entity->Components.emplace(typeid(*component), component);
    poolable->pool_ = this;
    poolable->entity_ = entity.get();
    objects_.push_back(std::move(entity));
    return objects_.back().get();
}

PooledEntity* PoolContext::Request() {
    if (policy_ == PoolLifeCyclePolicy::DestroyOnLoad && !ScenePoolGuard::Instance())
        ObjectPool::CreateScenePoolGuard();
    PooledEntity* entity = nullptr;
    if (!idle_.empty()) {
        entity = idle_.back();
        idle_.pop_back();
        entity->PoolableController->OnReset.Invoke();
    } else {
        entity = Produce();
    }
    ++CurrentUsage;
    entity->PoolableController->using_ = true;
    return entity;
}

void PoolContext::ReturnToPool(PooledEntity* entity) {
    --CurrentUsage;
    entity->Transform->SetParent(GetPoolParent(), true);
    entity->SceneObject->SetActive(false);
    idle_.push_back(entity);
}

void PoolContext::Prepare(int count) {
    for (int i = 0; i < count; ++i)
        idle_.push_back(Produce());
}

void PoolContext::RecycleAllObjects() {
    std::vector<PoolableObject*> inUse;
    for (const auto& entity : objects_)
        if (entity->PoolableController->Using())
            inUse.push_back(entity->PoolableController);
    for (PoolableObject* poolable : inUse)
        poolable->ReturnToPool();
}

void PoolContext::Clear() {
    idle_.clear();
    for (const auto& entity : objects_)
        ObjectPool::Forget(entity->SceneObject);
    objects_.clear();
    CurrentUsage = 0;
}

void PoolContext::DestroyTopIdle() {
    PooledEntity* entity = idle_.back();
    idle_.pop_back();
    entity->PoolableController->OnReset.Invoke();
    entity->PoolableController->readyToDestroy_ = true;
    Engine::GameObject* object = entity->SceneObject;
    ObjectPool::Forget(object);
    Engine::Object::Destroy(object);
    std::erase_if(objects_, [entity](const std::unique_ptr<PooledEntity>& e) { return e.get() == entity; });
}

// ---- PoolGuard ----

std::int64_t PoolGuard::KeepCount(std::uint32_t minimum, std::uint32_t currentUsage,
                                  std::uint32_t periodUsage, std::uint32_t idleTick) {
    const std::int64_t current = currentUsage;
    const std::int64_t average = static_cast<std::int64_t>(periodUsage) / usageTrackCount;
    return static_cast<std::int64_t>(minimum) + std::max(current, average) - current -
           std::max<std::int64_t>(static_cast<std::int64_t>(idleTick) - 10, 0);
}

void PoolGuard::Sample(PoolContext& pool) {
    pool.UsageRecords.push_back(pool.CurrentUsage);
    pool.PeriodUsage += pool.CurrentUsage;
    if (pool.UsageRecords.size() > static_cast<std::size_t>(usageTrackCount)) {
        pool.PeriodUsage -= pool.UsageRecords.front();
        pool.UsageRecords.pop_front();
    }
    pool.IdleTick = pool.PeriodUsage > 0 ? 0 : pool.IdleTick + 1;
}

void PoolGuard::FixedUpdate() {
    if (!ObjectPool::AutoReleaseUnusedObjects())
        return;
    const std::vector<PoolContext*> pools = ObjectPool::Contexts();
    accumulator_ += Engine::Time::FixedDeltaTime();
    if (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        for (PoolContext* pool : pools)
            Sample(*pool);
    }
    for (PoolContext* pool : pools) {
        const std::int64_t keep =
            KeepCount(pool->MinimumObjectCount(), pool->CurrentUsage, pool->PeriodUsage, pool->IdleTick);
        // Long idle, the keep count falls below 0: an emptied pool has nothing more to destroy.
        if (pool->GetObjectCount() > 0 && static_cast<std::int64_t>(pool->GetObjectCount()) > keep)
            pool->DestroyTopIdle();
    }
}

// ---- ScenePoolGuard ----

ScenePoolGuard* ScenePoolGuard::Instance() {
    return State().scenePoolGuard.Get();
}

std::vector<EnumIdentifier>& ScenePoolGuard::ScenePoolIds() {
    return State().scenePoolIds;
}

void ScenePoolGuard::Awake() {
    State().scenePoolGuard = this;
}

void ScenePoolGuard::OnDestroy() {
    PoolState& s = State();
    for (const EnumIdentifier& id : s.scenePoolIds)
        if (auto it = s.contexts.find(id); it != s.contexts.end())
            it->second->Clear();
}

// ---- ObjectPool ----

bool ObjectPool::AutoReleaseUnusedObjects() {
    return State().autoRelease;
}
void ObjectPool::SetAutoReleaseUnusedObjects(bool on) {
    State().autoRelease = on;
}

void ObjectPool::EnsureInitialized() {
    PoolState& s = State();
    if (s.initialized && s.poolParent)
        return;
    ForgetEverything();
    Engine::GameObject* root = Engine::GameObject::Create("[Object Pool]");
    root->AddComponent<PoolGuard>();
    Engine::GameObject::DontDestroyOnLoad(root);
    root->AddDestroyListener(ForgetEverything);
    s.poolParent = root->GetTransform();
    s.initialized = true;
}

void ObjectPool::CreateScenePoolGuard() {
    Engine::GameObject* root = Engine::GameObject::Create("[Scene Object Pool]");
    root->AddComponent<ScenePoolGuard>();
    State().scenePoolParent = root->GetTransform();
}

Engine::Transform* ObjectPool::PoolParent() {
    return State().poolParent.Get();
}
Engine::Transform* ObjectPool::ScenePoolParent() {
    return State().scenePoolParent.Get();
}
void ObjectPool::Forget(Engine::GameObject* object) {
    State().objectDict.erase(object);
}
void ObjectPool::Remember(Engine::GameObject* object, PoolableObject* poolable) {
    State().objectDict[object] = poolable;
}

void ObjectPool::Register(const EnumIdentifier& id, const std::string& templatePath,
                          std::uint32_t minimumObjectCount, PoolLifeCyclePolicy policy) {
    EnsureInitialized();
    PoolState& s = State();
    if (auto it = s.contexts.find(id); it != s.contexts.end()) {
        if (it->second->Template() == templatePath && it->second->LifeCyclePolicy() == policy) {
            DebugLog::LogWarning("The template of '" + id.ToString() + "' is already registered.");
            return;
        }
        throw std::invalid_argument(
            "The template of '" + id.ToString() +
            "' is already registered, each template must have a unique name. (Parameter 'id')");
    }
    Engine::Ref<Engine::GameObject>& templateObject = s.templateObjects[templatePath];
    if (!templateObject)
        templateObject = InstantiateInactive(templatePath, s.poolParent.Get());
    auto* poolable = templateObject->GetComponent<PoolableObject>();
    if (!poolable) {
        Engine::Object::DestroyImmediate(templateObject.Get());
        s.templateObjects.erase(templatePath);
        throw std::logic_error("The template of '" + id.ToString() +
                               "' must have a PoolableObject component, add it before registering.");
    }
    if (policy == PoolLifeCyclePolicy::DestroyOnLoad) {
        if (!ScenePoolGuard::Instance())
            CreateScenePoolGuard();
        s.scenePoolIds.push_back(id);
    }
    poolable->isTemplate_ = true;
    std::vector<std::type_index> types;
    for (Engine::Component* component : poolable->Components)
        if (component)
            types.emplace_back(typeid(*component));
    s.contexts.emplace(
        id, std::make_unique<PoolContext>(templatePath, id, policy, minimumObjectCount, std::move(types)));
    s.order.push_back(id);
}

PooledEntity* ObjectPool::RequestById(const EnumIdentifier& id, Engine::Transform* parent) {
    PooledEntity* entity = Context(id).Request();
    entity->Transform->SetParent(parent, false);
    return entity;
}

void ObjectPool::ReturnToPool(Engine::GameObject* sceneObject) {
    State().objectDict.at(sceneObject)->ReturnToPool();
}

PoolContext& ObjectPool::Context(const EnumIdentifier& id) {
    auto it = State().contexts.find(id);
    if (it == State().contexts.end())
        throw std::out_of_range("The pool '" + id.ToString() + "' is not registered.");
    return *it->second;
}

bool ObjectPool::IsRegistered(const EnumIdentifier& id) {
    return State().contexts.contains(id);
}

std::vector<PoolContext*> ObjectPool::Contexts() {
    std::vector<PoolContext*> out;
    for (const EnumIdentifier& id : State().order)
        out.push_back(State().contexts.at(id).get());
    return out;
}

void ObjectPool::Unregister(const EnumIdentifier& id) {
    EnsureInitialized();
    PoolState& s = State();
    auto it = s.contexts.find(id);
    if (it == s.contexts.end()) {
        DebugLog::LogWarning("'" + id.ToString() + "' is not registered, there is no need to unregister it.");
        return;
    }
    for (const auto& entity : it->second->AllObjects()) {
        entity->PoolableController->readyToDestroy_ = true;
        Forget(entity->SceneObject);
        Engine::Object::Destroy(entity->SceneObject);
    }
    if (it->second->LifeCyclePolicy() == PoolLifeCyclePolicy::DestroyOnLoad)
        std::erase(s.scenePoolIds, id);
    s.contexts.erase(it);
    std::erase(s.order, id);
}

} // namespace Quenta
