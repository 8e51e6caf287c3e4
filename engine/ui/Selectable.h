// Engine::Selectable: the base of interactive widgets: the interactable flag, the look of the
// normal, highlighted, pressed, selected and disabled states, and keyboard navigation between widgets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Graphic;
class Transform;
class RectTransform;

// How a widget shows its state.
enum class SelectableTransition : std::uint8_t {
    None,
    ColorTint, // the target graphic's tint fades to the state's colour
    Scale,     // the scale target grows or shrinks to the state's scale
};

// The states a widget shows, in order of precedence from Disabled down.
enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

// Tints of the ColorTint transition (multiplied by colorMultiplier) and its fade time in seconds.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

// Scales of the Scale transition and its time in seconds.
struct ScaleBlock {
    float normal = 1;
    float highlighted = 1.05f;
    float pressed = 0.95f;
    float selected = 1;
    float disabled = 1;
    float duration = 0.1f;
    bool operator==(const ScaleBlock&) const = default;
};

// Which neighbour the arrow keys move the selection to.
enum class NavigationMode : std::uint8_t {
    None,       // never selected by navigation, and not selected by clicks either
    Horizontal, // left and right only, to the nearest widget in that direction
    Vertical,   // up and down only
    Automatic,  // all four directions
    Explicit,   // the widgets given
};

class Selectable;

// A widget's navigation settings.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

// A widget the pointer and the keyboard can work. It follows the pointer (enter, exit, down, up)
// and the event system's selection, shows the resulting state through its transition, and on a
// press selects itself (unless its navigation mode is None). A widget is interactable when its
// own flag is set and no enabled canvas group above it says otherwise.
class Selectable : public Behaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Selectable();
    ~Selectable() override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The own flag and the canvas groups together.
    bool IsInteractable() const;

    SelectableTransition TransitionMode() const { return transition_; }
    void SetTransitionMode(SelectableTransition transition);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    const ScaleBlock& Scales() const { return scales_; }
    void SetScales(const ScaleBlock& scales);
    // The graphic tinted by ColorTint.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The transform scaled by Scale (this object's own unless set).
    Transform* ScaleTarget() const;
    void SetScaleTarget(Transform* target);

    const Navigation& GetNavigation() const { return navigation_; }
    void SetNavigation(Navigation navigation) { navigation_ = std::move(navigation); }
    // The widget the selection moves to from this one, or nullptr.
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    // The nearest interactable widget in a world direction, favouring ones straight ahead.
    Selectable* FindSelectable(Vector3 direction) const;

    // Makes this the selected object of the current event system.
    void Select();
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }

    RectTransform* GetRectTransform() const;

    // Every enabled widget, in the order they were enabled.
    static const std::vector<Selectable*>& AllSelectables();

    // A canvas group above changed its interaction flag.
    void OnCanvasGroupChanged();

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    // Shows a state; instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Shows the current state (with a fade).
    void EvaluateAndTransition();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTransformParentChanged() override;

private:
    void Navigate(AxisEventData& eventData, Selectable* target);

    bool interactable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    ColorBlock colors_;
    ScaleBlock scales_;
    Ref<Graphic> targetGraphic_;
    Ref<Transform> scaleTarget_;
    Navigation navigation_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool lastInteractable_ = true;
    // The running scale transition.
    float scaleFrom_ = 1, scaleTo_ = 1, scaleElapsed_ = 0, scaleDuration_ = 0;
    bool scaling_ = false;
};

} // namespace Engine
