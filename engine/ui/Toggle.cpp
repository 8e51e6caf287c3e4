// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {

// Holds an on/off state per toggle and lets a group keep at most one of its toggles on. A click or
// submit goes through Flip to the toggle's state, and Set then asks the group to turn the others
// off or to refuse the last one going off. The group keeps raw pointers to its toggles, so a
// toggle leaves the list when it is disabled, destroyed or moved to another group. A disabled
// group enforces nothing in Set.
Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get())
        g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get())
        old->Unregister(this);
    group_ = group;
    // An inactive toggle is not listed yet; OnEnable registers it. One that joins while on wins
    // over the toggle that was on before.
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (isOn_)
            group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark_ = graphic;
    ShowCheckmark(true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    const bool before = isOn_;
    isOn_ = on;
    ToggleGroup* group = group_.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The state is already changed here, so AnyTogglesOn no longer counts this toggle. If it
        // was the last one on and the group forbids that, it goes back on, and the comparison with
        // before then suppresses the event.
        if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowCheckmark(!fadeCheckmark_);
    if (notify && isOn_ != before)
        onValueChanged_.Invoke(isOn_);
}

void Toggle::Flip() {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark(bool instant) {
    if (Graphic* g = checkmark_.Get())
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button == PointerButton::Left)
        Flip();
}

void Toggle::OnSubmit(BaseEventData&) {
    Flip();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Joining here and leaving in OnDisable means a disabled toggle does not count as the one that
    // is on.
    if (ToggleGroup* g = group_.Get())
        g->Register(this);
    ShowCheckmark(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get())
        g->Unregister(this);
    Selectable::OnDisable();
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_)
        if (t->group_.Get() == this)
            t->group_.Reset();
}

void ToggleGroup::Register(Toggle* toggle) {
    // SetGroup and OnEnable can both register the same toggle; it is listed once.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->IsOn())
            on.push_back(t);
    return on;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->IsOn())
            return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Without this, Set would turn the last toggle back on. The old setting returns after the
    // loop.
    allowSwitchOff_ = true;
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles)
        t->Set(false, notify);
    allowSwitchOff_ = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Listeners run inside the loop and may enable or disable toggles, which changes toggles_, so
    // a copy is walked.
    const std::vector<Toggle*> toggles = toggles_;
    for (Toggle* t : toggles) {
        if (t == toggle || !t->IsOn())
            continue;
        // Directly, so the group's rule does not turn it back on.
        t->isOn_ = false;
        t->ShowCheckmark(!t->fadeCheckmark_);
        if (notify)
            t->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        return;
    }
    // With several on, the one registered first stays on; with none on and switching off allowed,
    // nothing happens.
    if (Toggle* first = FirstActiveToggle())
        NotifyToggleOn(first);
}

} // namespace Engine
