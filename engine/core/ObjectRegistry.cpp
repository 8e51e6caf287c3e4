// Lifecycle dispatch: waking, enabling, the per-frame behaviour list and
// deferred destruction.
#include "engine/core/ObjectRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {
// A behaviour that overrides nothing: its virtual table holds Behaviour's own callbacks.
class PlainBehaviour final : public Behaviour {};
} // namespace

// Whether the class of b overrides the virtual member pmf of Behaviour: its
// virtual-table slot differs from that of a class that overrides nothing.
// Itanium C++ ABI on x86: a pointer to a virtual member function holds 1 +
// the byte offset of its slot. Elsewhere every callback counts as overridden.
template <typename Member>
static bool Overrides(const Behaviour& b, Member pmf) {
#if defined(__x86_64__) || defined(__i386__)
    struct Raw {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(Member) == sizeof(Raw));
    Raw raw;
    std::memcpy(&raw, &pmf, sizeof raw);
    if ((raw.ptr & 1) == 0)
        return true;
    const std::uintptr_t offset = raw.ptr - 1;
    const auto slot = [offset](const Behaviour& object) {
        const char* table = nullptr;
        std::memcpy(&table, static_cast<const void*>(&object), sizeof table);
        const void* fn = nullptr;
        std::memcpy(&fn, table + offset, sizeof fn);
        return fn;
    };
    // Never destroyed: it is only read, also while objects are torn down at exit.
    static const PlainBehaviour* const plain = new PlainBehaviour();
    return slot(b) != slot(*plain);
#else
    (void)b;
    (void)pmf;
    return true;
#endif
}

namespace {
// Runs one lifecycle callback; an escaping exception is logged.
template <typename F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception in a behaviour callback");
    }
}
} // namespace

ObjectRegistry& ObjectRegistry::Get() {
    static ObjectRegistry registry;
    return registry;
}

void ObjectRegistry::Adopt(std::unique_ptr<GameObject> object) {
    all_.push_back(object.get());
    owned_.push_back(std::move(object));
}

const std::vector<GameObject*>& ObjectRegistry::AllObjects() {
    if (allDirty_) {
        std::erase_if(all_, [](GameObject* g) { return !g->IsAlive(); });
        allDirty_ = false;
    }
    return all_;
}

void ObjectRegistry::EndDeferWake() {
    if (--deferDepth_ > 0)
        return;
    deferDepth_ = 0;
    // Waking may queue more (objects created in Awake); drain until empty.
    while (!pendingWake_.empty()) {
        auto batch = std::move(pendingWake_);
        pendingWake_.clear();
        for (Behaviour* b : batch) {
            if (b->IsAlive() && b->GetGameObject()->ActiveInHierarchy())
                Activate(*b);
        }
    }
}

std::vector<Ref<Behaviour>> ObjectRegistry::EndDeferWakeHolding() {
    std::vector<Ref<Behaviour>> held;
    if (--deferDepth_ > 0)
        return held;
    deferDepth_ = 0;
    held.reserve(pendingWake_.size());
    for (Behaviour* b : pendingWake_)
        held.emplace_back(b);
    pendingWake_.clear();
    return held;
}

void ObjectRegistry::WakeHeld(const std::vector<Ref<Behaviour>>& held) {
    BeginDeferWake();
    for (const Ref<Behaviour>& b : held)
        if (Behaviour* alive = b.Get())
            pendingWake_.push_back(alive);
    EndDeferWake();
}

void ObjectRegistry::Activate(Behaviour& b) {
    if (deferDepth_ > 0) {
        pendingWake_.push_back(&b);
        return;
    }
    if (!b.awoken_) {
        b.awoken_ = true;
        Guarded([&] { b.Awake(); });
        if (!b.IsAlive() || b.IsDestroyPending() || !b.GetGameObject()->ActiveInHierarchy())
            return;
    }
    if (b.enabled_)
        EnableNow(b);
}

void ObjectRegistry::EnableNow(Behaviour& b) {
    if (b.enabledInHierarchy_)
        return;
    b.enabledInHierarchy_ = true;
    Register(b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
    Guarded([&] { b.OnEnable(); });
}

void ObjectRegistry::Deactivate(Behaviour& b) {
    if (!b.enabledInHierarchy_)
        return;
    b.enabledInHierarchy_ = false;
    Unregister(b);
    Guarded([&] { b.OnDisable(); });
}

void ObjectRegistry::Register(Behaviour& b) {
    // Called as the behaviour becomes enabled and active. It may still be in
    // the lists from before a Deactivate this frame (entries are only dropped
    // at the end of the frame); then it keeps its place.
    ++activeCount_;
    Join(b, AllList);
    if (b.started_)
        JoinPhases(b);
}

void ObjectRegistry::Join(Behaviour& b, int list) {
    const auto bit = static_cast<std::uint8_t>(1u << list);
    if (b.inLists_ & bit)
        return;
    b.inLists_ |= bit;
    lists_[list].push_back(&b);
}

void ObjectRegistry::JoinPhases(Behaviour& b) {
    if (!b.overridesKnown_) {
        b.overridesKnown_ = true;
        b.overrides_ = static_cast<std::uint8_t>((Overrides(b, &Behaviour::FixedUpdate) ? 1 : 0) |
                                                 (Overrides(b, &Behaviour::Update) ? 2 : 0) |
                                                 (Overrides(b, &Behaviour::LateUpdate) ? 4 : 0));
    }
    for (int list = FixedList; list < ListCount; ++list)
        if (b.overrides_ & (1 << (list - 1)))
            Join(b, list);
}

void ObjectRegistry::Unregister(Behaviour&) {
    // Its entries stay (skipped, as it is no longer enabled) until ReleaseDestroyed,
    // which runs before any memory is freed.
    --activeCount_;
    listsDirty_ = true;
}

void ObjectRegistry::RefreshActive(GameObject& go) {
    Transform* parent = go.transform_->Parent();
    const bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
    const bool now = go.activeSelf_ && parentActive && !go.IsDestroyPending();
    if (now == go.activeInHierarchy_)
        return;
    go.activeInHierarchy_ = now;
    // Components of this object first, then children, as the engine does.
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b || b->IsDestroyPending())
            continue;
        if (now) {
            if (go.activeInHierarchy_)
                Activate(*b);
        } else {
            Deactivate(*b);
        }
    }
    for (std::size_t i = 0; i < go.transform_->Children().size(); ++i)
        RefreshActive(*go.transform_->Children()[i]->GetGameObject());
}

void ObjectRegistry::ComponentAdded(GameObject& go, Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && go.ActiveInHierarchy())
        Activate(*b);
}

void ObjectRegistry::BehaviourEnabledChanged(Behaviour& b) {
    GameObject* go = b.GetGameObject();
    if (!go || !go->ActiveInHierarchy() || b.IsDestroyPending())
        return;
    if (b.enabled_) {
        if (!b.awoken_)
            Activate(b);
        else
            EnableNow(b);
    } else {
        Deactivate(b);
    }
}

void ObjectRegistry::RunStarts() {
    if (startQueue_.empty())
        return;
    std::swap(startScratch_, startQueue_);
    for (Behaviour* b : startScratch_) {
        if (!b->IsAlive())
            continue;
        b->startQueued_ = false;
        if (b->enabledInHierarchy_ && !b->started_) {
            b->started_ = true;
            JoinPhases(*b);
            Guarded([&] { b->Start(); });
        }
    }
    startScratch_.clear();
}

template <typename F>
void ObjectRegistry::ForEachStarted(std::vector<Behaviour*>& list, F&& f) {
    // Index loop: callbacks may enable behaviours (appended, started next frame)
    // or disable them (slot cleared). The phase lists hold started behaviours
    // only; the list of all is checked.
    const bool all = &list == &lists_[AllList];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b->enabledInHierarchy_ && (!all || b->started_))
            Guarded([&] { f(*b); });
    }
}

void ObjectRegistry::RunFixedUpdates() { ForEachStarted(lists_[FixedList], [](Behaviour& b) { b.FixedUpdate(); }); }
void ObjectRegistry::RunUpdates() { ForEachStarted(lists_[UpdateList], [](Behaviour& b) { b.Update(); }); }
void ObjectRegistry::RunLateUpdates() { ForEachStarted(lists_[LateList], [](Behaviour& b) { b.LateUpdate(); }); }

void ObjectRegistry::BroadcastFocus(bool focused) {
    ForEachStarted(lists_[AllList], [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}
void ObjectRegistry::BroadcastPause(bool paused) {
    ForEachStarted(lists_[AllList], [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}
void ObjectRegistry::BroadcastQuit() {
    auto& all = lists_[AllList];
    for (std::size_t i = 0; i < all.size(); ++i)
        if (Behaviour* b = all[i]; b->enabledInHierarchy_)
            Guarded([&] { b->OnApplicationQuit(); });
}

void ObjectRegistry::Destroy(Object* object, bool immediate) {
    if (!object || !object->IsAlive())
        return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    if (!immediate) {
        if (!object->destroyPending_) {
            object->destroyPending_ = true;
            pendingDestroy_.push_back(object);
        }
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(*c);
}

void ObjectRegistry::ProcessPendingDestroys() {
    // Destroy callbacks may destroy more objects; those go in this frame too.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Object* o : batch)
            Destroy(o, true);
    }
}

void ObjectRegistry::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform_->Children())
        CollectSubtree(*child->GetGameObject(), out);
}

void ObjectRegistry::DestroyComponentNow(Component& c) {
    if (!c.IsAlive())
        return;
    GameObject* go = c.GetGameObject();
    c.destroyPending_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        Deactivate(*b);
        if (b->awoken_)
            Guarded([&] { b->OnDestroy(); });
    }
    c.MarkDestroyed();
    if (go) {
        auto& list = go->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
        if (it != list.end()) {
            graveyard_.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void ObjectRegistry::DestroyGameObjectNow(GameObject& go) {
    if (!go.IsAlive())
        return;
    // Deactivate the hierarchy first (OnDisable everywhere), then destroy
    // children before their parents.
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree)
        g->destroyPending_ = true;
    if (go.activeInHierarchy_)
        RefreshActive(go);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (std::size_t i = g->components_.size(); i-- > 0;) {
            Component* c = g->components_[i].get();
            c->destroyPending_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_)
                Guarded([&] { b->OnDestroy(); });
        }
    }
    // Detach the root of the subtree from its parent or scene.
    if (Transform* parent = go.transform_->Parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go.transform_), siblings.end());
        go.transform_->parent_ = nullptr;
        if (parent->IsAlive() && !parent->GetGameObject()->IsDestroyPending())
            for (auto& c : parent->GetGameObject()->components_)
                Guarded([&] { c->OnTransformChildrenChanged(); });
    } else {
        SceneRegistry::Get().RemoveRoot(go);
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_)
            c->MarkDestroyed();
        g->MarkDestroyed();
    }
    allDirty_ = true;
    ownedDirty_ = true;
}

void ObjectRegistry::ReleaseDestroyed() {
    if (listsDirty_) {
        for (int list = AllList; list < ListCount; ++list) {
            const auto bit = static_cast<std::uint8_t>(1u << list);
            std::erase_if(lists_[list], [bit](Behaviour* b) {
                if (b->enabledInHierarchy_)
                    return false;
                b->inLists_ &= static_cast<std::uint8_t>(~bit);
                return true;
            });
        }
        listsDirty_ = false;
    }
    std::erase_if(startQueue_, [](Behaviour* b) { return !b->IsAlive(); });
    std::erase_if(pendingWake_, [](Behaviour* b) { return !b->IsAlive(); });
    if (ownedDirty_) {
        AllObjects();
        std::erase_if(owned_, [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); });
        ownedDirty_ = false;
    }
    graveyard_.clear();
}

void ObjectRegistry::DestroyAll() {
    ProcessPendingDestroys();
    // Roots only: children go with them.
    std::vector<GameObject*> roots;
    for (GameObject* g : AllObjects())
        if (g->IsAlive() && !g->GetTransform()->Parent())
            roots.push_back(g);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        DestroyGameObjectNow(**it);
    ProcessPendingDestroys();
    ReleaseDestroyed();
    startQueue_.clear();
    pendingWake_.clear();
    deferDepth_ = 0;
}

} // namespace Engine
