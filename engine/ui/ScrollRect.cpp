// Scroll views: dragging, rubber-band edges, inertia, the wheel, normalized positions and scrollbars.
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Scrolls content by changing its anchored position and keeps listeners and scrollbars in step.
// Input handlers and LateUpdate first refresh the content and view rectangles, then ask
// CalculateOffset how far a proposed move would leave an edge uncovered, and correct the move
// according to the movement type. ReportIfMoved compares the result with the last snapshot, and on
// a difference refreshes the bars and raises the event. The snapshot also serves LateUpdate for
// measuring drag speed, so it must be read there before it is replaced.
float& Slot(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged past an edge by overshoot moves: less and less, never more than the view.
float RubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0)
        return 0;
    // The share k rises towards 1 without reaching it. With a view of 100, an overshoot of 100
    // gives k = 1 - 1 / 1.55, about 0.355, so the content moves about 35.5 units past the edge.
    const float k = 1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1);
    return k * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current towards target that arrives in about smoothTime seconds.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

Rect FromMinMax(Vector2 lo, Vector2 hi) {
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

ScrollRect::ScrollRect() = default;

// The scrollbar handlers capture this object, so a bar that outlives it must not keep them.
ScrollRect::~ScrollRect() {
    Canvas::UnregisterCanvasElement(this);
    if (Scrollbar* bar = horizontalBar_.Get())
        bar->OnValueChanged().Unsubscribe(horizontalSubscription_);
    if (Scrollbar* bar = verticalBar_.Get())
        bar->OnValueChanged().Unsubscribe(verticalSubscription_);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get())
        return v;
    return GetGameObject() ? GetGameObject()->GetRectTransform() : nullptr;
}

// Drops the handler on the old bar before subscribing to the new one, so passing the same bar
// twice still leaves a single subscription. A null bar just detaches the current one.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    if (Scrollbar* old = horizontalBar_.Get())
        old->OnValueChanged().Unsubscribe(horizontalSubscription_);
    horizontalBar_ = scrollbar;
    horizontalSubscription_ = 0;
    if (scrollbar)
        horizontalSubscription_ = scrollbar->OnValueChanged().Subscribe([this](float v) {
            // Values raised while UpdateScrollbars is writing to the bars came from the content
            // itself and must not move it again.
            if (!updatingBars_)
                SetNormalizedAxis(v, 0);
        });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    if (Scrollbar* old = verticalBar_.Get())
        old->OnValueChanged().Unsubscribe(verticalSubscription_);
    verticalBar_ = scrollbar;
    verticalSubscription_ = 0;
    if (scrollbar)
        verticalSubscription_ = scrollbar->OnValueChanged().Subscribe([this](float v) {
            if (!updatingBars_)
                SetNormalizedAxis(v, 1);
        });
}

// Measures both rectangles in the viewport's local space, so they can be compared directly.
// CalculateOffset and ReportIfMoved read the stored results without refreshing them, so this has
// to run after a move and before either of them.
void ScrollRect::UpdateBounds() {
    const RectTransform* view = Viewport();
    const RectTransform* content = content_.Get();
    if (!view)
        return;
    viewBounds_ = view->GetRect();
    if (!content) {
        contentBounds_ = {};
        return;
    }
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Matrix4x4 toView = view->WorldToLocalMatrix();
    for (const Vector3& c : content->GetWorldCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests there.
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float size = Get(hi, axis) - Get(lo, axis);
        const float viewSize = Get(viewBounds_.Size(), axis);
        // With a view 100 high, content 60 high and a pivot at the top (1), all 40 spare units go
        // below the content, so it rests against the top edge. This also guarantees that content
        // is at least as large as the view on both axes.
        if (size < viewSize) {
            const float extra = viewSize - size;
            Slot(lo, axis) -= extra * Get(pivot, axis);
            Slot(hi, axis) += extra * (1 - Get(pivot, axis));
        }
    }
    contentBounds_ = FromMinMax(lo, hi);
}

Rect ScrollRect::ContentBounds() {
    UpdateBounds();
    return contentBounds_;
}

Rect ScrollRect::ViewBounds() {
    UpdateBounds();
    return viewBounds_;
}

// Returns the correction that would bring the content back to the edges after moving by delta, or
// zero where no gap opens. For a view from 0 to 100 and content from -20 to 180, a delta of 30
// puts the low edge at 10 and yields -10. Since content is never smaller than the view here,
// closing one gap cannot open the opposite one.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::Unrestricted)
        return offset;
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        const float lo = Get(contentBounds_.Position(), axis) + Get(delta, axis);
        const float hi = lo + Get(contentBounds_.Size(), axis);
        const float viewLo = Get(viewBounds_.Position(), axis);
        const float viewHi = viewLo + Get(viewBounds_.Size(), axis);
        if (lo > viewLo)
            Slot(offset, axis) = viewLo - lo;
        else if (hi < viewHi)
            Slot(offset, axis) = viewHi - hi;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    // An axis that is switched off keeps its present coordinate, whatever the caller worked out
    // for it.
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal_)
        position.x = current.x;
    if (!vertical_)
        position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        // Bounds must follow the new position at once, because the callers go on to ReportIfMoved
        // or another offset calculation.
        UpdateBounds();
    }
}

// Pressing on moving content stops it at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.Button == PointerButton::Left)
        velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left || !IsActiveAndEnabled() || !content_.IsAlive())
        return;
    UpdateBounds();
    // From the press, so the content stays under the pointer (the threshold's movement included).
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            Viewport(), eventData.PressPosition, eventData.PressEventCamera(), pointerStart_))
        return;
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.Button != PointerButton::Left || !IsActiveAndEnabled() || !content_.IsAlive())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), eventData.Position,
                                                                  eventData.PressEventCamera(), local))
        return;
    UpdateBounds();
    // Computed from the start of the drag instead of adding up steps, so rounding and edge
    // resistance do not accumulate, and the content meets the pointer again when it returns inside
    // the edges.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // Past an edge: clamped, then let out again by the rubber band when elastic.
    const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::Elastic) {
        // The offset points back inside, so subtracting the band lets the content out again. In a
        // view 100 wide, dragging 100 past the left edge gives offset -100, and the content ends
        // about 35.5 past it.
        if (offset.x != 0)
            position.x -= RubberBand(offset.x, viewBounds_.width);
        if (offset.y != 0)
            position.y -= RubberBand(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // The velocity is left in place for LateUpdate to continue the movement.
    if (eventData.Button == PointerButton::Left)
        dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_.IsAlive())
        return;
    UpdateBounds();
    Vector2 wheel = eventData.ScrollDelta;
    // A wheel of the other axis scrolls the only axis there is.
    if (vertical_ && !horizontal_ && std::fabs(wheel.x) > std::fabs(wheel.y))
        wheel = {0, -wheel.x};
    // One step of y = 1 becomes x = -1, and the sign change below then moves the content right by
    // one sensitivity unit, showing what lies to the left.
    if (horizontal_ && !vertical_ && std::fabs(wheel.y) > std::fabs(wheel.x))
        wheel = {-wheel.y, 0};
    // Turning the wheel away from the user shows what lies above (and to the left).
    const Vector2 delta{-wheel.x * sensitivity_, -wheel.y * sensitivity_};
    Vector2 position = content_->AnchoredPosition() + delta;
    // An elastic view may be wheeled past its edge; LateUpdate then springs it back.
    if (movement_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
    // For the next 0.1 seconds LateUpdate triples the spring time, so an elasticity of 0.1 acts as
    // 0.3.
    sinceScroll_ = 0;
    ReportIfMoved();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    // A frame without elapsed time would divide by zero when the drag speed is measured below.
    if (dt <= 0)
        return;
    sinceScroll_ += dt;
    // With no movement proposed, this is how far the content already lies past its edges.
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        const Vector2 current = content->AnchoredPosition();
        Vector2 position = current;
        const bool enabled[2] = {horizontal_, vertical_};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabled[axis]) {
                Slot(velocity_, axis) = 0;
                continue;
            }
            if (movement_ == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                // After a wheel step the edge springs back more gently.
                const float smooth = sinceScroll_ < 0.1f ? elasticity_ * 3 : elasticity_;
                // The target is the edge itself: the current position plus the correction. The
                // spring starts from the present velocity, so a fling that crosses the edge
                // carries on a little before it turns back.
                Slot(position, axis) = SpringTowards(
                    Get(position, axis), Get(position, axis) + Get(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                Slot(velocity_, axis) = speed;
            } else if (inertia_) {
                // Raising the rate to the power of dt makes the slowdown independent of frame
                // rate: at 0.135, two half-second frames each keep about 0.367, which again
                // multiplies to 0.135.
                float v = Get(velocity_, axis) * std::pow(deceleration_, dt);
                if (std::fabs(v) < 1)
                    v = 0;
                Slot(velocity_, axis) = v;
                Slot(position, axis) += v * dt;
            } else {
                // Without inertia a velocity given through SetVelocity is dropped here and does
                // not move the content.
                Slot(velocity_, axis) = 0;
            }
        }
        // Has to come before the position is written, while the stored bounds still match current.
        if (movement_ == MovementType::Clamped)
            position += CalculateOffset(position - current);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
        // Must precede ReportIfMoved, which overwrites previousPosition_; afterwards the
        // difference would be zero.
        const Vector2 measured = (content->AnchoredPosition() - previousPosition_) / dt;
        // Blends instead of replacing: at dt 0.02 the velocity goes a fifth of the way to the
        // measured one, so a single uneven frame before release does not decide the fling.
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10);
    }
    ReportIfMoved();
}

// A change in either rectangle counts as movement too, so resizing the content or view refreshes
// the bars and raises the event even when the anchored position is unchanged.
void ScrollRect::ReportIfMoved() {
    const RectTransform* content = content_.Get();
    if (!content)
        return;
    const Vector2 position = content->AnchoredPosition();
    const bool moved = !hasPrevious_ || position != previousPosition_ ||
                       !(contentBounds_ == previousContentBounds_) || !(viewBounds_ == previousViewBounds_);
    // The snapshot is stored before the event is raised, so a listener that sets the position
    // re-enters with current values and a repeated identical position ends quietly.
    previousPosition_ = position;
    previousContentBounds_ = contentBounds_;
    previousViewBounds_ = viewBounds_;
    const bool first = !hasPrevious_;
    hasPrevious_ = true;
    if (!moved)
        return;
    UpdateScrollbarVisibility();
    UpdateScrollbars(CalculateOffset({}));
    // The first report after enabling brings the bars up to date without telling listeners.
    if (!first)
        onValueChanged_.Invoke(NormalizedPosition());
}

// Gives the hidden length before the view's low edge as a share of all hidden length. Content 300
// long starting at -50 in a view from 0 to 100 gives 50 / 200 = 0.25. The result is not clamped:
// stretched past the low edge to start at 10, the same content gives -0.05.
float ScrollRect::NormalizedAxis(int axis) {
    UpdateBounds();
    const float contentSize = Get(contentBounds_.Size(), axis);
    const float viewSize = Get(viewBounds_.Size(), axis);
    const float contentLo = Get(contentBounds_.Position(), axis);
    const float viewLo = Get(viewBounds_.Position(), axis);
    // With nothing hidden the division would be by about zero, so the answer is one of the two
    // ends.
    if (contentSize <= viewSize + 0.001f)
        return viewLo > contentLo + 0.001f ? 1.0f : 0.0f;
    return (viewLo - contentLo) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() {
    return NormalizedAxis(0);
}
float ScrollRect::VerticalNormalizedPosition() {
    return NormalizedAxis(1);
}
Vector2 ScrollRect::NormalizedPosition() {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    UpdateBounds();
    const float hidden = Get(contentBounds_.Size(), axis) - Get(viewBounds_.Size(), axis);
    const float wantedLo = Get(viewBounds_.Position(), axis) - value * hidden;
    const float delta = wantedLo - Get(contentBounds_.Position(), axis);
    // Ignores differences too small to see, so setting the current value again neither stops a
    // fling nor raises an event.
    if (std::fabs(delta) <= 0.001f)
        return;
    Vector2 anchored = content->AnchoredPosition();
    Slot(anchored, axis) += delta;
    content->SetAnchoredPosition(anchored);
    Slot(velocity_, axis) = 0;
    UpdateBounds();
    ReportIfMoved();
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    updatingBars_ = true;
    if (Scrollbar* bar = horizontalBar_.Get()) {
        // The handle shows the visible share of the content and shrinks while stretched past an
        // edge: 100 of 400 units gives 0.25, and being 20 past the edge gives 80 / 400 = 0.2.
        const float size =
            contentBounds_.width > 0
                ? Mathf::Clamp01((viewBounds_.width - std::fabs(offset.x)) / contentBounds_.width)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(NormalizedAxis(0));
    }
    if (Scrollbar* bar = verticalBar_.Get()) {
        const float size =
            contentBounds_.height > 0
                ? Mathf::Clamp01((viewBounds_.height - std::fabs(offset.y)) / contentBounds_.height)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(NormalizedAxis(1));
    }
    updatingBars_ = false;
}

void ScrollRect::UpdateScrollbarVisibility() {
    auto apply = [](Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        if (!bar || visibility == ScrollbarVisibility::Permanent)
            return;
        // SetActive is called just on a real change, since this runs on every reported movement.
        if (bar->GetGameObject()->ActiveSelf() != needed)
            bar->GetGameObject()->SetActive(needed);
    };
    apply(horizontalBar_.Get(), horizontalVisibility_, contentBounds_.width > viewBounds_.width + 0.001f);
    apply(verticalBar_.Get(), verticalVisibility_, contentBounds_.height > viewBounds_.height + 0.001f);
}

// Layout can resize the content without any scrolling, so the bounds are measured again and
// compared here.
void ScrollRect::LayoutComplete() {
    if (!content_.IsAlive())
        return;
    UpdateBounds();
    ReportIfMoved();
}

void ScrollRect::OnEnable() {
    Canvas::RegisterCanvasElement(this);
    // Forgets the old snapshot, so the next report refreshes the bars even if nothing moved while
    // disabled.
    hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
    Canvas::UnregisterCanvasElement(this);
    // Ends a drag that was in progress, so later drag events do not resume it from old start
    // points.
    dragging_ = false;
    velocity_ = {};
}

} // namespace Engine
