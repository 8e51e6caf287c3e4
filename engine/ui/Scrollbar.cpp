// Scrollbars: handle placement, dragging, page steps and keys.
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Maps a value from 0 to 1 onto a handle by setting the handle's anchors inside its parent.
// Dragging, presses beside the handle and move keys each turn their input into a new value, while
// Set snaps to steps, stores the result, places the handle and tells listeners. Size is the
// handle's share of the track, so the value covers just the remaining room. Reversed directions
// are flipped where input or placement meets the value, which leaves the stored value independent
// of direction.
float& Slot(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetSize(float size) {
    size = Mathf::Clamp01(size);
    if (size_ == size)
        return;
    size_ = size;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = std::max(steps, 0);
    // Snaps the present value to the new steps and notifies if that changes it: 0.4 with 3 steps
    // becomes 0.5.
    Set(value_, true);
    UpdateVisuals();
}

int Scrollbar::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Scrollbar::Set(float value, bool notify) {
    float v = Mathf::Clamp01(value);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. Counts of 0 and 1 leave the value
    // continuous, which also avoids dividing by zero.
    if (steps_ > 1)
        v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    // Compared after snapping, so a small drag within the same step raises no event.
    if (v == value_)
        return;
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged_.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle)
        return;
    const int axis = Axis();
    // Size 0.25 at value 0.5 starts at 0.75 * 0.5 = 0.375, so the anchors run from 0.375 to 0.625.
    // Anchors on the other axis are kept.
    const float movement = (1 - size_) * (Reversed() ? 1 - value_ : value_);
    Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
    Slot(lo, axis) = movement;
    Slot(hi, axis) = movement + size_;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
}

// Anchors are fractions of the parent's rectangle, so pointer positions have to be measured in
// that same rectangle.
RectTransform* Scrollbar::Area() const {
    if (const RectTransform* handle = handleRect_.Get())
        if (auto* parent = dynamic_cast<RectTransform*>(handle->Parent()))
            return parent;
    return GetRectTransform();
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = Area();
    const RectTransform* handle = handleRect_.Get();
    Vector2 local;
    if (!area || !handle ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.Position,
                                                                  eventData.PressEventCamera(), local))
        return;
    const int axis = Axis();
    const Rect r = area->GetRect();
    // Where the handle's lower edge would be, within the room the handle can move in.
    const float handleSize = Get(r.Size(), axis) * size_;
    const float room = Get(r.Size(), axis) - handleSize;
    // A handle that fills the track has nowhere to go, and the division below needs room.
    if (room <= 0)
        return;
    // Taking off the grab offset and half the handle turns the pointer into the handle's lower
    // edge. On a track of 200 with size 0.25, a pointer at 110 grabbed 10 above the centre gives
    // 110 - 10 - 25 = 75 of 150 units of room, so t is 0.5.
    const float corner = Get(local - r.Position() - offset_, axis) - handleSize * 0.5f;
    const float t = Mathf::Clamp01(corner / room);
    SetValue(Reversed() ? 1 - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    draggingHandle_ = false;
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.Button != PointerButton::Left)
        return;
    const RectTransform* handle = handleRect_.Get();
    if (!handle)
        return;
    // A press on the handle itself changes nothing; it may be the start of a drag.
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.Position,
                                                           eventData.EnterEventCamera()))
        return;
    // Beside the handle: one handle length towards the pointer.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.Position,
                                                                  eventData.PressEventCamera(), local))
        return;
    const int axis = Axis();
    const float towards = Get(local - handle->GetRect().Center(), axis) > 0 ? 1.0f : -1.0f;
    // A handle of zero size would give no movement, so a tenth is used. Otherwise size 0.25 at
    // value 0.5 goes to 0.75 for a press above a bottom-to-top handle, and to 0.25 when the
    // direction is top-to-bottom.
    const float step = size_ > 0 ? size_ : 0.1f;
    SetValue(value_ + towards * step * (Reversed() ? -1.0f : 1.0f));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    draggingHandle_ = false;
    const RectTransform* handle = handleRect_.Get();
    if (!handle || eventData.Button != PointerButton::Left || !IsInteractable())
        return;
    draggingHandle_ = true;
    // Stays zero when the press was beside the handle, so the handle centres on the pointer; a
    // press on it keeps the grabbed point under the pointer.
    offset_ = {};
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.PressPosition,
                                                           eventData.EnterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.PressPosition,
                                                                 eventData.PressEventCamera(), local))
        offset_ = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (draggingHandle_ && IsActiveAndEnabled() && IsInteractable() &&
        eventData.Button == PointerButton::Left)
        UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The handle follows from the first movement instead of jumping once a threshold is passed.
    eventData.UseDragThreshold = false;
}

void Scrollbar::OnMove(AxisEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const float step = steps_ > 1 ? 1.0f / static_cast<float>(steps_ - 1) : 0.1f;
    // Flips the step for reversed bars, so the handle moves the way the key points.
    const float sign = Reversed() ? -1.0f : 1.0f;
    const bool horizontal = Axis() == 0;
    if (horizontal &&
        (eventData.MoveDir == MoveDirection::Left || eventData.MoveDir == MoveDirection::Right)) {
        SetValue(value_ + (eventData.MoveDir == MoveDirection::Right ? step : -step) * sign);
        return;
    }
    if (!horizontal && (eventData.MoveDir == MoveDirection::Up || eventData.MoveDir == MoveDirection::Down)) {
        SetValue(value_ + (eventData.MoveDir == MoveDirection::Up ? step : -step) * sign);
        return;
    }
    // Moves across the bar's axis are left to the base class.
    Selectable::OnMove(eventData);
}

// Places the handle again from the stored value and size, replacing anchors changed in the
// meantime.
void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::OnRectTransformDimensionsChange() {
    UpdateVisuals();
}

} // namespace Engine
