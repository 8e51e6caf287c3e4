// Object identity, liveness and destroy listeners.
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

namespace {
std::atomic<std::int64_t> g_nextInstanceId{0};
} // namespace

Object::Object() : instanceId_(++g_nextInstanceId), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() {
    if (life_->alive)
        MarkDestroyed();
    life_->object = nullptr;
}

std::uint64_t Object::AddDestroyListener(std::function<void()> listener) {
    const std::uint64_t id = ++nextListenerId_;
    destroyListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Object::RemoveDestroyListener(std::uint64_t id) {
    for (auto it = destroyListeners_.begin(); it != destroyListeners_.end(); ++it) {
        if (it->first == id) {
            destroyListeners_.erase(it);
            return;
        }
    }
}

void Object::MarkDestroyed() {
    if (!life_->alive)
        return;
    life_->alive.store(false, std::memory_order_release);
    auto listeners = std::move(destroyListeners_);
    destroyListeners_.clear();
    for (auto& [id, fn] : listeners) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void Object::Destroy(Object* object) { ObjectRegistry::Get().Destroy(object, false); }
void Object::DestroyImmediate(Object* object) { ObjectRegistry::Get().Destroy(object, true); }

} // namespace Engine
