// Modifiers::Panel::ModifierIcon: one toggle of the panel; switching it on switches off the
// modifiers that conflict with it, and it shows when the selected chart forbids its modifier.
#pragma once

#include "src/Modifiers/ModifierManager.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Sprite;
} // namespace Engine

namespace Quenta {
class ManualUD;
}

namespace Modifiers::Panel {

class ModifierIcon final : public Engine::Behaviour {
public:
    enum class UIState : std::int32_t { Deactive = 0, Active = 1 };

    // The click effect's template and the pool it fills.
    static constexpr const char* HitEffectUri = "resources:///ModifierHit";

    // The icons that are awake.
    static std::vector<ModifierIcon*>& AllModifierViews();

    // Set when the panel is built.
    Modifiers::Modifier Modifier = Modifiers::Modifier::AutoPlay;
    std::vector<ModifierIcon*> ConflictModifiers;
    std::shared_ptr<Engine::Sprite> NormalActive;
    std::shared_ptr<Engine::Sprite> DisableActive;
    Engine::GameObject* BanIcon = nullptr;
    Engine::GameObject* SpecialEffect = nullptr;
    Engine::Image* ActiveImage = nullptr;
    Engine::Image* DeactiveImage = nullptr;

    // The button: switches the modifier, switches off the conflicting ones that were on.
    void Click();
    void UpdateStatus(bool withTransition);
    void UpdateBanStatus();
    // Switches the icon off with a transition when it is on.
    void TurnOff();

    bool Value() const { return value; }
    const Tweska::Core::VexStateAnimator& Animator() const { return animator; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ScaleDeactiveImage(bool on);
    void PlayHitEffect();

    bool value = false;
    std::shared_ptr<Quenta::ManualUD> hitEffectUD;
    Tweska::Core::VexStateAnimator animator;
    Tweska::Core::VexInstantAnimator scaleAnimator;
    Tweska::Core::VexInstantAnimator popAnimator;
};

// The click effect: a ring that grows and fades, then goes back to its pool.
class ModifierHitEffect final : public Engine::Behaviour {
public:
    static constexpr float Lifetime = 0.45f;
    Engine::Image* Ring = nullptr;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};

// Registers the click effect's template ("ModifierHit") and the detail card's
// ("ModifierDetailItem") with Engine::Templates.
void RegisterModifierPanelTemplates();

} // namespace Modifiers::Panel
