// Engine::ScrollRect: a scroll view: content larger than a viewport, dragged, flung and wheeled,
// with elastic or clamped edges and optional scrollbars.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"

#include <cstdint>

namespace Engine {

class RectTransform;
class Scrollbar;

// How content may move past the viewport's edges.
enum class MovementType : std::uint8_t {
    Unrestricted, // anywhere
    Elastic,      // past the edges while dragged, with resistance, then springing back
    Clamped,      // never past them
};

// Whether a scrollbar shows when there is nothing to scroll.
enum class ScrollbarVisibility : std::uint8_t { Permanent, AutoHide };

// Moves Content inside Viewport (its own rectangle when none is set; it usually carries a RectMask).
// The content should be a child of the viewport, typically anchored at the top and sized by a
// ContentSizeFitter. Dragging moves it with the pointer (past the edges with rubber-band
// resistance when Elastic); on release it keeps its velocity (Inertia), slowing by
// DecelerationRate per second until under 1 unit per second, while an Elastic edge springs
// back over about Elasticity seconds. The wheel moves it by ScrollSensitivity units a step.
// Normalized positions run 0..1: 0 is the left / bottom end, 1 the right / top end. Time is
// unscaled. OnValueChanged reports the normalized position whenever the content moves.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ICanvasElement {
public:
    ScrollRect();
    ~ScrollRect() override;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The viewport, or this object's rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType type) { movement_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Share of the velocity kept after one second (0.135 by default).
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = Mathf::Clamp01(rate); }
    // Canvas units per wheel step (50 by default).
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float units) { sensitivity_ = units; }

    Scrollbar* HorizontalScrollbar() const { return horizontalBar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return verticalBar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);
    ScrollbarVisibility HorizontalScrollbarVisibility() const { return horizontalVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v) { horizontalVisibility_ = v; }
    ScrollbarVisibility VerticalScrollbarVisibility() const { return verticalVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v) { verticalVisibility_ = v; }

    // Units per second the content moves by itself.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }
    Event<Vector2>& OnValueChanged() { return onValueChanged_; }

    // The content's rectangle and the viewport's, in the viewport's local space (after the last update).
    Rect ContentBounds();
    Rect ViewBounds();

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LayoutComplete() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdateScrollbarVisibility();
    void ReportIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 50;
    Ref<Scrollbar> horizontalBar_;
    Ref<Scrollbar> verticalBar_;
    ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
    SubscriptionId horizontalSubscription_ = 0;
    SubscriptionId verticalSubscription_ = 0;

    Vector2 velocity_;
    bool dragging_ = false;
    // Seconds since the last wheel step, for a softer spring back after scrolling.
    float sinceScroll_ = 1e9f;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Rect contentBounds_;
    Rect viewBounds_;
    Vector2 previousPosition_;
    Rect previousContentBounds_;
    Rect previousViewBounds_;
    bool hasPrevious_ = false;
    bool updatingBars_ = false;
    Event<Vector2> onValueChanged_;
};

} // namespace Engine
