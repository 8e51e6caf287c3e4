// Tweska::Core::VexAnimatedUI: the base of a UI control with Default, Hover and Selected looks.
#include "src/Tweska/Core/VexAnimatedUI.h"

#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"

#include <utility>

namespace Tweska::Core {

namespace {
// Builds three looks into one state animator on waking, then turns pointer and selection events
// into transitions between them. Pointer events record their look in lastState_ even when a
// visible Selected look keeps them from moving the animator. Deselection transitions to that
// recorded look.
VexStateParameters OrEmpty(std::optional<VexStateParameters> values) {
    return values ? std::move(*values) : VexStateParameters{};
}
} // namespace

// The emptiness test matters because selecting enters Selected even when it has no parameters;
// without it such a control would stop reacting to the pointer.
bool VexAnimatedUI::IsSelectedLookShowing() const {
    return animator_.CurrentState() == static_cast<std::int32_t>(UIState::Selected) &&
           !animator_.IsStateEmpty(UIState::Selected);
}

void VexAnimatedUI::Awake() {
    animator_.AddState(UIState::Default, defaultTransition_, OrEmpty(ConfigDefaultState()));
    animator_.AddState(UIState::Hover, hoverTransition_, OrEmpty(ConfigHoverState()));
    // The Selected look eases in as fast as the Hover look.
    animator_.AddState(UIState::Selected, hoverTransition_, OrEmpty(ConfigSelectedState()));
    animator_.SetDefaultState(UIState::Default);
    clickAnimator_ = ConfigClickAnimation();
    OnInitialize();
}

void VexAnimatedUI::OnDestroy() {
    animator_.Stop();
    OnTerminate();
}

void VexAnimatedUI::HandlePointerEnter(Engine::PointerEventData& /*eventData*/) {
    // Recorded before the check, so a pointer entering during Selected still decides where
    // deselection leads.
    lastState_ = UIState::Hover;
    if (!IsSelectedLookShowing())
        animator_.Transition(UIState::Hover);
}

void VexAnimatedUI::HandlePointerExit(Engine::PointerEventData& /*eventData*/) {
    lastState_ = UIState::Default;
    if (!IsSelectedLookShowing())
        animator_.Transition(UIState::Default);
}

void VexAnimatedUI::HandleClick(Engine::PointerEventData& eventData) {
    if (eventData.Dragging)
        return;
    if (clickAnimator_)
        clickAnimator_->Play({}, true);
    OnClick(eventData);
    onClickEvent_.Invoke();
    // Selection comes last, so OnClick and the event's listeners run before this click selects the
    // object.
    if (Engine::EventSystem* system = Engine::EventSystem::Current())
        system->SetSelectedGameObject(GetGameObject(), &eventData);
}

void VexAnimatedUI::HandleSelect(Engine::BaseEventData& /*eventData*/) {
    animator_.Transition(UIState::Selected);
}

void VexAnimatedUI::HandleDeselect(Engine::BaseEventData& /*eventData*/) {
    // For example, if the pointer leaves while Selected is showing, HandlePointerExit only stores
    // Default, and this call then makes the delayed change.
    animator_.Transition(lastState_);
}

} // namespace Tweska::Core
