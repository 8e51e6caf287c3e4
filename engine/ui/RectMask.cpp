// Rectangular masks: the clipping area in canvas space and its screen test.
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Engine {

// Works out the area a mask leaves visible and tells the UI when masking may have changed.
// CanvasRect derives the area afresh from the transform on each call, and ContainsScreenPoint
// brings the pointer into the same root canvas space before comparing. Enabling, disabling and
// reparenting report a hierarchy change through NotifyCanvas.
void RectMask::SetSoftness(Vector2 softness) {
    softness_ = {std::max(softness.x, 0.0f), std::max(softness.y, 0.0f)};
}

RectTransform* RectMask::GetRectTransform() const {
    return GetGameObject() ? GetGameObject()->GetRectTransform() : nullptr;
}

Rect RectMask::CanvasRect() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return {};
    const Canvas* canvas = UIDetail::FindCanvas(GetGameObject());
    const Matrix4x4 toCanvas =
        canvas ? canvas->RootCanvas()->GetTransform()->WorldToLocalMatrix() : Matrix4x4::Identity();
    const auto corners = rt->GetWorldCorners();
    // The limits start inverted so that the first corner replaces both. Taking the extremes of the
    // corners gives a rotated mask its upright bounding box.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& c : corners) {
        const Vector3 p = toCanvas.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Padding may exceed the rectangle: x from 0 to 100 with 70 left and 50 right gives lo 70 and
    // hi 50, and the width is then held at 0.
    lo += Vector2{padding_.x, padding_.y};
    hi -= Vector2{padding_.z, padding_.w};
    return {lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
}

bool RectMask::ContainsScreenPoint(Vector2 screenPoint, const Camera* eventCamera) const {
    const Canvas* canvas = UIDetail::FindCanvas(GetGameObject());
    if (!canvas)
        return false;
    // The root canvas, not the nearest one, because CanvasRect is expressed in the root's local
    // space.
    const RectTransform* root = canvas->RootCanvas()->GetGameObject()->GetRectTransform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screenPoint, eventCamera, local))
        return false;
    const Rect r = CanvasRect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

void RectMask::NotifyCanvas() {
    UIDetail::NotifyHierarchyChanged(GetGameObject());
}

void RectMask::OnEnable() {
    UIDetail::UpdateState::Get().Install();
    NotifyCanvas();
}

void RectMask::OnDisable() {
    NotifyCanvas();
}

void RectMask::OnTransformParentChanged() {
    if (IsActiveAndEnabled())
        NotifyCanvas();
}

} // namespace Engine
