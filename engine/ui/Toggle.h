// Engine::Toggle (an on/off widget) and Engine::ToggleGroup (toggles of which at most one is on).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine {

class ToggleGroup;

// A widget that flips between on and off when clicked or submitted. Its check mark graphic shows
// while it is on (fading over 0.1 s unless FadeCheckmark is off). In a group, turning a toggle on
// turns the others off, and the last one on cannot be turned off unless the group allows it.
// OnValueChanged reports every change of IsOn (SetIsOnWithoutNotify changes silently).
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ~Toggle() override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* Checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(Graphic* graphic);
    bool FadeCheckmark() const { return fadeCheckmark_; }
    void SetFadeCheckmark(bool on) { fadeCheckmark_ = on; }
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Flip();
    void ShowCheckmark(bool instant);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> checkmark_;
    bool fadeCheckmark_ = true;
    Event<bool> onValueChanged_;
};

// Holds toggles of which at most one is on (exactly one unless AllowSwitchOff).
class ToggleGroup : public Behaviour {
public:
    ~ToggleGroup() override;

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    // The toggles that are on, and the first of them (or nullptr).
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    // Turns every toggle off (also when switching off is not allowed).
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off because toggle was turned on.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    // Turns all but the first of several toggles that are on off, and one on when none is but one must be.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

} // namespace Engine
