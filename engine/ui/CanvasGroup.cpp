// Canvas groups: alpha, interaction and raycast blocking down a subtree.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {

// Calls visit(group) for the enabled groups from object upwards until one ignores its parents.
template <typename F> void ForEachGroup(const GameObject* object, F&& visit) {
    // A null object skips the loop, so callers keep their starting value: alpha 1, or allowed.
    for (const Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->GetGameObject()->Components()) {
            auto* g = UIDetail::As<const CanvasGroup>(c.get());
            // A skipped group has no say at all: its ignore-parents flag does not end the walk
            // either.
            if (!g || !g->IsActiveAndEnabled() || g->IsDestroyPending())
                continue;
            if (!visit(*g))
                return;
            // The flag is acted on only after this object's remaining components, so other groups
            // beside this one still count.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}

} // namespace

// The change queue holds raw pointers, so a group destroyed while queued must be taken out first.
CanvasGroup::~CanvasGroup() {
    if (queuedChange_)
        UIDetail::UpdateState::Get().DequeueGroupChange(this);
}

void CanvasGroup::QueueChange() {
    UIDetail::UpdateState::Get().QueueGroupChange(this);
}

void CanvasGroup::SetInteractable(bool on) {
    if (interactable_ == on)
        return;
    // Stored before Changed, so a selectable that calls AllowsInteraction while being notified
    // gets the new value.
    interactable_ = on;
    Changed(true);
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ == on)
        return;
    ignoreParentGroups_ = on;
    Changed(true);
}

// Multiplies alphas up the tree: 0.5 below 0.8 gives 0.4, or 0.5 if the inner group ignores its
// parents.
float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Plain assignment is enough, because the first false ends the walk and becomes the
        // result.
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

// An inactive group affects nothing below it, so its changes go unannounced until OnEnable
// notifies.
void CanvasGroup::Changed(bool interaction) {
    if (!IsActiveAndEnabled())
        return;
    UIDetail::NotifyHierarchyChanged(GetGameObject());
    if (interaction)
        for (Selectable* s : GetGameObject()->GetComponentsInChildren<Selectable>())
            s->OnCanvasGroupChanged();
}

void CanvasGroup::OnEnable() {
    UIDetail::NotifyHierarchyChanged(GetGameObject());
    for (Selectable* s : GetGameObject()->GetComponentsInChildren<Selectable>())
        s->OnCanvasGroupChanged();
}

// Selectables this group was blocking may be usable again, so they are told here too.
void CanvasGroup::OnDisable() {
    UIDetail::NotifyHierarchyChanged(GetGameObject());
    for (Selectable* s : GetGameObject()->GetComponentsInChildren<Selectable>())
        s->OnCanvasGroupChanged();
}

} // namespace Engine
