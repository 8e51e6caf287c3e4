// Fitters of rectangles to content and to aspect ratios.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>

namespace Engine {

// Resizes an object's own rectangle, either to its measured content or to a width-to-height ratio.
// Setters that change a value only mark the rectangle for a layout rebuild; the resizing itself is
// done in the horizontal and vertical layout callbacks. Each callback writes its own axis, except
// that fitting to the parent writes both sides in the horizontal one.
void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (fit_[0] == mode)
        return;
    fit_[0] = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (fit_[1] == mode)
        return;
    fit_[1] = mode;
    SetDirty();
}

void ContentSizeFitter::FitAxis(int axis) {
    RectTransform* rt = GetGameObject()->GetRectTransform();
    // An unconstrained axis is left alone, so it keeps whatever size other code gave it.
    if (!rt || fit_[axis] == FitMode::Unconstrained)
        return;
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                      : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::SetDirty() {
    // Inactive objects are not marked; OnEnable marks the rectangle when the component comes back.
    if (GetGameObject() && GetGameObject()->ActiveInHierarchy())
        LayoutRebuilder::MarkLayoutForRebuild(GetGameObject()->GetRectTransform());
}

RectTransform* AspectRatioFitter::Rect() const {
    return GetGameObject()->GetRectTransform();
}

void AspectRatioFitter::SetMode(AspectMode mode) {
    if (mode_ == mode)
        return;
    mode_ = mode;
    SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // The lower bound also keeps the divisions by ratio_ finite.
    ratio = std::clamp(ratio, 0.001f, 1000.0f);
    if (ratio_ == ratio)
        return;
    ratio_ = ratio;
    SetDirty();
}

void AspectRatioFitter::SetLayoutHorizontal() {
    RectTransform* rt = Rect();
    if (!rt)
        return;
    switch (mode_) {
    case AspectMode::HeightControlsWidth:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->GetRect().height * ratio_);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const auto* parent = dynamic_cast<const RectTransform*>(rt->Parent());
        if (!parent)
            break;
        const Vector2 ps = parent->GetRect().Size();
        // Full height when the parent is wider than the ratio (fit), or narrower (envelope).
        const bool fullHeight = (ps.y * ratio_ < ps.x) != (mode_ == AspectMode::EnvelopeParent);
        // In a 400 x 200 parent with ratio 1, fitting takes the full height and gives 200 x 200,
        // while enveloping takes the full width and gives 400 x 400.
        const Vector2 size = fullHeight ? Vector2{ps.y * ratio_, ps.y} : Vector2{ps.x, ps.x / ratio_};
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetAnchoredPosition({0, 0});
        // With anchors on the parent's corners, the size delta is the difference from the parent's
        // size: 200 x 200 in 400 x 200 needs (-200, 0).
        rt->SetSizeDelta(size - ps);
        break;
    }
    default:
        break;
    }
}

void AspectRatioFitter::SetLayoutVertical() {
    RectTransform* rt = Rect();
    // Modes that set the width are finished in SetLayoutHorizontal, so only this one acts here.
    if (rt && mode_ == AspectMode::WidthControlsHeight)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->GetRect().width / ratio_);
}

void AspectRatioFitter::SetDirty() {
    if (GetGameObject() && GetGameObject()->ActiveInHierarchy())
        LayoutRebuilder::MarkLayoutForRebuild(Rect());
}

} // namespace Engine
