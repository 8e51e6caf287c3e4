// Engine::Scrollbar: a handle whose place (Value) and length (Size) show and set a scroll position.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace Engine {

class RectTransform;

// Value 0..1 is the handle's place along the bar and Size 0..1 its length as a share of the bar.
// Dragging the handle moves it with the pointer; pressing beside the handle moves it one handle
// length towards the pointer; arrow keys along the bar step by a tenth (or one step). With
// NumberOfSteps above 1 the value snaps to that many places. The handle is laid out by its
// anchors in its parent (the sliding area).
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size_; }
    void SetSize(float size);
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;
    RectTransform* Area() const;

    Ref<RectTransform> handleRect_;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    Vector2 offset_;
    bool draggingHandle_ = false;
    Event<float> onValueChanged_;
};

} // namespace Engine
