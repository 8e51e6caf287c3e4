// Sliders: value clamping and rounding, pointer and key input, fill and handle placement.
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Turns pointer and key input into a value in a range and shows it through the anchors of the fill
// and the handle. A press or drag goes through UpdateDrag, which makes a share of the click area
// from the pointer position, and from there to SetNormalizedValue; arrow keys call SetValue
// directly. Both end in Set, which clamps, redraws and notifies. Direction enters through Axis,
// which picks x or y, and Reversed, which mirrors the share. OnPointerDown has to run before a
// drag, since it sets the grab offset that UpdateDrag subtracts.
float& Slot(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
    // Needed besides Set, which returns early when the value itself stays the same. With a value
    // of 5 in 0..10, raising the maximum to 20 keeps the 5 but moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float value) const {
    // The minimum may be above the maximum, which makes a slider that counts down; std::clamp
    // needs its bounds in order.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

float Slider::NormalizedValue() const {
    // An empty range has no share to compute and would lead to a division by zero.
    if (min_ == max_)
        return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(min_, max_, value));
}

void Slider::Set(float value, bool notify) {
    const float v = ClampValue(value);
    // Compared after clamping, so pushing past the end reports nothing: at 1 in 0..1, setting 2
    // clamps to 1 and stops here.
    if (v == value_)
        return;
    value_ = v;
    // Value and visuals are up to date before the listeners run, so they can read the slider or
    // set it again.
    UpdateVisuals();
    if (notify)
        onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, and the handle sits at 0.3 or
        // 0.7. The anchors across the slider's axis are written back unchanged.
        Slot(lo, axis) = Reversed() ? 1 - n : 0;
        Slot(hi, axis) = Reversed() ? 1 : n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        Slot(lo, axis) = Slot(hi, axis) = Reversed() ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

// The handle's parent comes first because the handle's anchors are shares of that rectangle, so
// pointer and handle are measured in the same area. The fill's parent and then the slider itself
// are fallbacks.
RectTransform* Slider::ClickRect() const {
    if (const RectTransform* handle = handleRect_.Get())
        if (auto* parent = dynamic_cast<RectTransform*>(handle->Parent()))
            return parent;
    if (const RectTransform* fill = fillRect_.Get())
        if (auto* parent = dynamic_cast<RectTransform*>(fill->Parent()))
            return parent;
    return GetRectTransform();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     area, eventData.Position, eventData.PressEventCamera(), local))
        return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    // Distance from the area's low corner to where the handle's centre should be. In an area 200
    // wide starting at -100, a pointer at 50 grabbed 10 right of centre gives 50 + 100 - 10 = 140,
    // so t = 0.7.
    const Vector2 fromMin = local - r.Position() - offset_;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    const float t = Mathf::Clamp01((axis == 0 ? fromMin.x : fromMin.y) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.Button != PointerButton::Left)
        return;
    Selectable::OnPointerDown(eventData);
    // A press beside the handle keeps this zero, which centres the handle on the pointer.
    offset_ = {};
    const RectTransform* handle = handleRect_.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.Position,
                                                                     eventData.EnterEventCamera())) {
        // Keep the handle where it was grabbed.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.Position,
                                                                     eventData.PressEventCamera(), local))
            offset_ = local - handle->GetRect().Center();
        // Pressing on the handle leaves the value as it is; it changes once the pointer drags.
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable() && eventData.Button == PointerButton::Left)
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Without the threshold the drag starts with the first small movement, so the handle does not
    // lag and then jump.
    eventData.UseDragThreshold = false;
}

void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const float step = wholeNumbers_ ? 1.0f : std::fabs(max_ - min_) * 0.1f;
    // Makes the handle move the way the arrow points. With 10 to 0 from left to right, Right has
    // to lower the value, so the sign is -1; a reversed direction flips it as well, and the two
    // together cancel out.
    const float sign = (max_ >= min_ ? 1.0f : -1.0f) * (Reversed() ? -1.0f : 1.0f);
    const bool horizontal = Axis() == 0;
    switch (eventData.MoveDir) {
    case MoveDirection::Left:
    case MoveDirection::Right:
        if (horizontal) {
            SetValue(value_ + (eventData.MoveDir == MoveDirection::Right ? step : -step) * sign);
            // The key is used up even at the end of the range, so the selection does not leave the
            // slider along its own axis.
            return;
        }
        break;
    case MoveDirection::Up:
    case MoveDirection::Down:
        if (!horizontal) {
            SetValue(value_ + (eventData.MoveDir == MoveDirection::Up ? step : -step) * sign);
            return;
        }
        break;
    case MoveDirection::None:
        break;
    }
    Selectable::OnMove(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without telling the listeners.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
    UpdateVisuals();
}

} // namespace Engine
