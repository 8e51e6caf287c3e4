// Object identity, liveness and destroy listeners.
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"

#include <algorithm>

namespace Engine {

namespace {
// Gives each object an id and a shared life record, and runs its destroy listeners at most once.
// MarkDestroyed clears the alive flag and then calls the listeners; the destructor does the same
// if that has not happened yet. Names and listeners live in a block allocated on first use, so
// each access must allow for its absence.
std::atomic<std::int64_t> g_nextInstanceId{0};
} // namespace

Object::Object() : life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
    // Incremented before use, so the first id is 1 and 0 stays free.
    life_->instanceId = ++g_nextInstanceId;
}

Object::~Object() {
    // Derived parts are already gone here, so listeners run from this path must not use them.
    if (life_->alive)
        MarkDestroyed();
    // The record may outlive the object through other shared owners, so its back pointer must not
    // dangle.
    life_->object = nullptr;
}

Object::Extra& Object::GetExtra() {
    if (!extra_)
        extra_ = std::make_unique<Extra>();
    return *extra_;
}

const std::string& Object::Name() const {
    static const std::string unnamed;
    return extra_ ? extra_->name : unnamed;
}

void Object::SetName(std::string name) {
    if (!extra_ && name.empty())
        return;
    GetExtra().name = std::move(name);
}

std::uint64_t Object::AddDestroyListener(std::function<void()> listener) {
    Extra& extra = GetExtra();
    const std::uint64_t id = ++extra.nextListenerId;
    extra.destroyListeners.emplace_back(id, std::move(listener));
    return id;
}

void Object::RemoveDestroyListener(std::uint64_t id) {
    // Ids only grow, so the list is sorted by id: find by bisection, leave an
    // empty slot, and compact once half the slots are empty. Many listeners
    // on one long-lived object come and go cheaply.
    if (!extra_)
        return;
    auto& destroyListeners_ = extra_->destroyListeners;
    auto& emptyListenerSlots_ = extra_->emptyListenerSlots;
    auto it = std::lower_bound(destroyListeners_.begin(), destroyListeners_.end(), id,
                               [](const auto& entry, std::uint64_t key) { return entry.first < key; });
    // A slot emptied earlier is rejected too, or it would be counted twice.
    if (it == destroyListeners_.end() || it->first != id || !it->second)
        return;
    it->second = nullptr;
    // With four entries, the third removal compacts: 3 * 2 > 4, while 2 * 2 is not.
    if (++emptyListenerSlots_ * 2 > destroyListeners_.size()) {
        std::erase_if(destroyListeners_, [](const auto& entry) { return !entry.second; });
        emptyListenerSlots_ = 0;
    }
}

void Object::MarkDestroyed() {
    if (!life_->alive)
        return;
    // Cleared before any listener runs, so listeners see the object as dead and a nested call
    // returns at once.
    life_->alive.store(false, std::memory_order_release);
    if (!extra_)
        return;
    // Moved to a local list so that listeners which add or remove entries cannot invalidate the
    // loop.
    auto listeners = std::move(extra_->destroyListeners);
    extra_->destroyListeners.clear();
    extra_->emptyListenerSlots = 0;
    for (auto& [id, fn] : listeners) {
        if (!fn)
            continue;
        try {
            fn();
        } catch (const std::exception& e) {
            // Logged here so that the remaining listeners still run.
            Log::Exception(e);
        }
    }
}

void Object::Destroy(Object* object) { ObjectRegistry::Get().Destroy(object, false); }
void Object::DestroyImmediate(Object* object) { ObjectRegistry::Get().Destroy(object, true); }

} // namespace Engine
