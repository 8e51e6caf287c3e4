// Engine::Button: a widget that raises OnClick when clicked, submitted with Enter, or clicked from code.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A pressable widget. A click of the left button or a tap (see EventSystem for what counts) and
// Enter while it is selected raise OnClick, as does Click from code; a button that is not
// interactable or not active ignores all three.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<>& OnClick() { return onClick_; }
    // Clicks the button from code; false when it is not active and interactable.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void Update() override;

private:
    Event<> onClick_;
    // Seconds left of the pressed look shown after a submit.
    float submitFlash_ = 0;
};

} // namespace Engine
