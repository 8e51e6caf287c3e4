// Engine-internal bookkeeping of game objects: lifecycle dispatch, the
// per-frame behaviour list, deferred waking and destruction. Not for game code.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The one registry of live objects, driven by GameObject, SceneManager and
// the frame loop.
class ObjectRegistry {
public:
    static ObjectRegistry& Get();

    // Objects
    void Adopt(std::unique_ptr<GameObject> object);
    const std::vector<GameObject*>& AllObjects();
    void Destroy(Object* object, bool immediate);

    // Waking is deferred while a scene or template is being built; the
    // outermost EndDeferWake wakes everything queued, in creation order.
    void BeginDeferWake() { ++deferDepth_; }
    void EndDeferWake();
    // Ends the outermost deferral without waking: hands the queued behaviours
    // over (a scene built over frames wakes them at its activation).
    std::vector<Ref<Behaviour>> EndDeferWakeHolding();
    // Wakes behaviours handed over by EndDeferWakeHolding (the gone ones skipped).
    void WakeHeld(const std::vector<Ref<Behaviour>>& held);

    // Active-state propagation through a hierarchy.
    void RefreshActive(GameObject& object);
    void ComponentAdded(GameObject& object, Component& component);
    void BehaviourEnabledChanged(Behaviour& behaviour);

    // Frame steps, called by the frame loop.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessPendingDestroys();
    void ReleaseDestroyed();

    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Destroys every object (kept ones too) and frees them.
    void DestroyAll();

    std::size_t ActiveBehaviourCount() const { return activeCount_; }

private:
    void Activate(Behaviour& b);
    void EnableNow(Behaviour& b);
    void Deactivate(Behaviour& b);
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    // Adds a started behaviour to the lists of the callbacks its class overrides.
    void JoinPhases(Behaviour& b);
    void Join(Behaviour& b, int list);
    void DestroyGameObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    template <typename F>
    void ForEachStarted(std::vector<Behaviour*>& list, F&& f);

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> all_;
    bool allDirty_ = false;
    // Destroyed game objects wait in owned_ until ReleaseDestroyed; kept apart from allDirty_,
    // which a lookup clears before the frame ends.
    bool ownedDirty_ = false;
    // The enabled behaviours: all of them, then the started ones whose class
    // overrides FixedUpdate, Update, LateUpdate. One no longer enabled stays
    // (and is skipped) until the end of the frame.
    enum List { AllList, FixedList, UpdateList, LateList, ListCount };
    std::vector<Behaviour*> lists_[ListCount];
    bool listsDirty_ = false;
    std::size_t activeCount_ = 0;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startScratch_;
    std::vector<Behaviour*> pendingWake_;
    int deferDepth_ = 0;
    std::vector<Object*> pendingDestroy_;
    std::vector<std::unique_ptr<Object>> graveyard_;
};

} // namespace Engine
