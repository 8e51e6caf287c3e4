// Tweska::Core::VexContentSizeFitter: sizes its rectangle to its preferred size along each enabled axis, with
// a cap.
#include "src/Tweska/Core/VexContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>

namespace Tweska::Core {

// Storing the setting resizes nothing by itself: SetDirty marks the rectangle, and the size
// changes when SetLayoutHorizontal next runs FitAxis(0).
void VexContentSizeFitter::SetHorizontalFit(FitSetting fit) {
    horizontalFit_ = fit;
    SetDirty();
}

void VexContentSizeFitter::SetVerticalFit(FitSetting fit) {
    verticalFit_ = fit;
    SetDirty();
}

// A null result is not kept, so the lookup is repeated on the next call; callers check for null.
Engine::RectTransform* VexContentSizeFitter::Rect() {
    if (rect_ == nullptr)
        rect_ = GetGameObject()->GetRectTransform();
    return rect_;
}

// Marks the rectangle directly, because SetDirty returns early for a component that is no longer
// active and enabled, and the request would be lost.
void VexContentSizeFitter::OnDisable() {
    if (Engine::RectTransform* rect = Rect())
        Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void VexContentSizeFitter::SetDirty() {
    if (!IsActiveAndEnabled())
        return;
    if (Engine::RectTransform* rect = Rect())
        Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void VexContentSizeFitter::FitAxis(int axis) {
    const FitSetting& fit = axis == 0 ? horizontalFit_ : verticalFit_;
    Engine::RectTransform* rect = Rect();
    if (!fit.Enabled || rect == nullptr)
        return;
    const float preferred = Engine::LayoutUtility::GetPreferredSize(rect, axis);
    // With SplitBy 300, a preferred size of 500 gives 300 and one of 200 stays 200; with SplitBy
    // 0, 500 stays 500.
    const float size = fit.SplitBy != 0 ? std::min(preferred, fit.SplitBy) : preferred;
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? Engine::RectTransform::Axis::Horizontal : Engine::RectTransform::Axis::Vertical, size);
}

} // namespace Tweska::Core
