// Tweska::Core::VexContentSizeFitter: sizes its rectangle to its preferred size along each enabled axis, with
// a cap.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace Engine {
class RectTransform;
}

namespace Tweska::Core {

// A layout self-controller: along each enabled axis its rectangle takes the
// preferred size the layout system reports for it, capped at SplitBy when
// that is not 0 (so text wraps at the cap instead of growing without end).
class VexContentSizeFitter : public Engine::Behaviour, public Engine::ILayoutSelfController {
public:
    // How one axis is fitted.
    struct FitSetting {
        bool Enabled = false;
        // Largest size; 0 = no cap.
        float SplitBy = 0;
    };

    const FitSetting& HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitSetting fit);
    const FitSetting& VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitSetting fit);

    void SetLayoutHorizontal() override { FitAxis(0); }
    void SetLayoutVertical() override { FitAxis(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    Engine::RectTransform* Rect();
    void FitAxis(int axis);
    void SetDirty();

    Engine::RectTransform* rect_ = nullptr;
    FitSetting horizontalFit_;
    FitSetting verticalFit_;
};

} // namespace Tweska::Core
