// Tweska::Core::VexAnimatedUI: the base of a UI control with Default, Hover and Selected looks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimator.h"
#include "src/Tweska/Core/VexStateParameter.h"

#include <cstdint>
#include <optional>

namespace Tweska::Core {

// A UI control that changes its look as the pointer moves over it, when it is
// clicked and when it becomes the event system's selected object. A derived
// control describes its three looks and its click animation through the
// hooks; the base builds a state animator with them when the control wakes
// and switches between the looks from the pointer and selection events.
//
// While the Selected look is showing (the animator is in Selected and that
// state has parameters) pointer movement only records where the pointer is;
// deselection then returns to Hover or Default accordingly. A control whose
// Selected state is empty follows the pointer even while selected.
//
// The transition durations are read when the control wakes: set them in the
// derived control's constructor (or before the object is activated). Main
// thread only.
class VexAnimatedUI : public Engine::Behaviour,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler,
                      public Engine::IPointerClickHandler,
                      public Engine::ISelectHandler,
                      public Engine::IDeselectHandler {
public:
    // The state ids of the control's state animator.
    enum class UIState : std::int32_t { Default = 0, Hover = 1, Selected = 2 };

    ~VexAnimatedUI() override = default;

    // Seconds of the change into the Default look (0.25 by default).
    float DefaultTransition() const { return defaultTransition_; }
    void SetDefaultTransition(float seconds) { defaultTransition_ = seconds; }
    // Seconds of the change into the Hover and the Selected look (0.5 by default).
    float HoverTransition() const { return hoverTransition_; }
    void SetHoverTransition(float seconds) { hoverTransition_ = seconds; }

    // Raised after each click that is not the end of a drag.
    Engine::Event<>& OnClickEvent() { return onClickEvent_; }

    // The animator holding the three looks.
    const VexStateAnimator& Animator() const { return animator_; }
    // The animation played on each click, taken when the control wakes.
    const std::optional<VexInstantAnimator>& ClickAnimator() const { return clickAnimator_; }
    // The look the pointer asks for: Hover while it is over the control, else Default.
    UIState LastState() const { return lastState_; }
    // True while the animator is in Selected and that state has parameters.
    bool IsSelectedLookShowing() const;

    // The pointer and selection events.
    virtual void HandlePointerEnter(Engine::PointerEventData& eventData);
    virtual void HandlePointerExit(Engine::PointerEventData& eventData);
    // Ignores a click that ends a drag; otherwise plays the click animation,
    // calls OnClick, raises OnClickEvent and selects the control's object in
    // the current event system (when there is one).
    virtual void HandleClick(Engine::PointerEventData& eventData);
    virtual void HandleSelect(Engine::BaseEventData& eventData);
    virtual void HandleDeselect(Engine::BaseEventData& eventData);

    void OnPointerEnter(Engine::PointerEventData& eventData) final { HandlePointerEnter(eventData); }
    void OnPointerExit(Engine::PointerEventData& eventData) final { HandlePointerExit(eventData); }
    void OnPointerClick(Engine::PointerEventData& eventData) final { HandleClick(eventData); }
    void OnSelect(Engine::BaseEventData& eventData) final { HandleSelect(eventData); }
    void OnDeselect(Engine::BaseEventData& eventData) final { HandleDeselect(eventData); }

protected:
    VexAnimatedUI() = default;

    // The looks; none gives a state without parameters.
    virtual std::optional<VexStateParameters> ConfigDefaultState() = 0;
    virtual std::optional<VexStateParameters> ConfigHoverState() = 0;
    virtual std::optional<VexStateParameters> ConfigSelectedState() = 0;
    // The animation played on each click, or none.
    virtual std::optional<VexInstantAnimator> ConfigClickAnimation() = 0;
    // The control's own action on a click (after the click animation starts).
    virtual void OnClick(Engine::PointerEventData& eventData) = 0;
    // Called last when the control wakes, after the looks are built.
    virtual void OnInitialize() = 0;
    // Called last when the control is destroyed, after its animator stopped.
    virtual void OnTerminate() = 0;

    // Builds the looks, shows Default at once and registers the animator with
    // its driver, takes the click animation, then OnInitialize.
    void Awake() final;
    // Unregisters the animator, then OnTerminate.
    void OnDestroy() final;

private:
    std::optional<VexInstantAnimator> clickAnimator_;
    VexStateAnimator animator_;
    UIState lastState_ = UIState::Default;
    float defaultTransition_ = 0.25f;
    float hoverTransition_ = 0.5f;
    Engine::Event<> onClickEvent_;
};

} // namespace Tweska::Core
