// Engine::ContentSizeFitter (a rectangle sized to its content's layout size) and
// Engine::AspectRatioFitter (a rectangle kept at an aspect ratio).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

#include <cstdint>

namespace Engine {

class RectTransform;

// Sizes its own rectangle along each axis it fits: to the minimum or preferred size that the
// object's layout elements report (a layout group's content, a label's text), keeping the
// anchors, so the rectangle grows from its pivot. Use it on the content of a scroll view, or
// on a label that should hug its text.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { FitAxis(0); }
    void SetLayoutVertical() override { FitAxis(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void FitAxis(int axis);
    void SetDirty();

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// Keeps its rectangle at AspectRatio (width / height): one side follows the other, or the
// rectangle fits inside (FitInParent) or covers (EnvelopeParent) its parent, centred.
class AspectRatioFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class AspectMode : std::uint8_t {
        None,
        WidthControlsHeight,
        HeightControlsWidth,
        FitInParent,
        EnvelopeParent
    };

    AspectMode Mode() const { return mode_; }
    void SetMode(AspectMode mode);
    float AspectRatio() const { return ratio_; }
    // Clamped to 0.001..1000.
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    void SetDirty();
    RectTransform* Rect() const;

    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

} // namespace Engine
