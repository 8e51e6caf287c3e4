// Buttons: clicks from pointers, keys and code.
#include "engine/ui/Button.h"

#include "engine/core/Time.h"

namespace Engine {

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return false;
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left)
        return;
    Click();
}

void Button::OnSubmit(BaseEventData&) {
    if (!Click() || !IsActiveAndEnabled())
        return;
    // The pressed look shows briefly, as for a pointer press.
    DoStateTransition(SelectionState::Pressed, false);
    submitFlash_ = Colors().fadeDuration;
}

void Button::Update() {
    Selectable::Update();
    if (submitFlash_ <= 0)
        return;
    submitFlash_ -= Time::UnscaledDeltaTime();
    if (submitFlash_ <= 0)
        EvaluateAndTransition();
}

} // namespace Engine
