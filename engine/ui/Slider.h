// Engine::Slider: a value between a minimum and a maximum, set by dragging a handle or with the arrow keys.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace Engine {

class RectTransform;

// Which way values grow along a slider or scrollbar.
enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in [MinValue, MaxValue] (rounded to whole numbers with WholeNumbers). Pressing on the
// slider moves the value to the pointer (pressing on the handle keeps the handle's offset to the
// pointer), and dragging follows it; arrow keys along the slider's axis step by a tenth of the
// range (by 1 with whole numbers), other arrows navigate. The fill rectangle is stretched from
// the start to the value and the handle is placed at it, by their anchors; both are laid out in
// their parents (the fill area and the handle area). OnValueChanged reports every change.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    float MinValue() const { return min_; }
    void SetMinValue(float value);
    float MaxValue() const { return max_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;
    RectTransform* ClickRect() const;

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Vector2 offset_;
    Event<float> onValueChanged_;
};

} // namespace Engine
