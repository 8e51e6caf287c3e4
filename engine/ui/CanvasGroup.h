// Engine::CanvasGroup: fades, disables and hides a UI subtree from pointers as one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class GameObject;
class Transform;

namespace UIDetail {
class UpdateState;
}

// While enabled, its alpha multiplies the alpha of every graphic below it (groups multiply down
// the tree), Interactable false makes every widget below it non-interactive, and BlocksRaycasts
// false lets pointer rays pass through its graphics to what lies behind. A group with
// IgnoreParentGroups stops the groups above it from counting. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    ~CanvasGroup() override;

    float Alpha() const { return alpha_; }
    // Clamped to 0..1. Graphics below show it from the next UI update. Inline: tweened every
    // frame by many groups, the canvas is told once, in the UI update.
    void SetAlpha(float alpha) {
        alpha = Mathf::Clamp01(alpha);
        if (alpha_ == alpha)
            return;
        alpha_ = alpha;
        if (!queuedChange_)
            QueueChange();
    }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // The product of the alphas of the enabled groups on object and above it.
    static float EffectiveAlpha(const GameObject* object);
    // False when an enabled group on object or above it is not interactable.
    static bool AllowsInteraction(const GameObject* object);
    // False when an enabled group on object or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject* object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UIDetail::UpdateState;
    void Changed(bool interaction);
    void QueueChange();

    float alpha_ = 1;
    // Queued for the next UI update (an alpha change), at changeSlot_ in its list.
    bool queuedChange_ = false;
    std::uint32_t changeSlot_ = 0;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine
