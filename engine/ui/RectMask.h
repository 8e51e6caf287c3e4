// Engine::RectMask: clips the graphics below an object to its rectangle, with padding and soft edges.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Camera;
class RectTransform;

// Graphics below the mask's object (not the object's own graphic) are drawn only inside its
// rectangle, shrunk by Padding, and fade out over Softness pixels at the edges; they are culled
// when wholly outside, and pointer raycasts outside the area do not hit them. Masks nest: the
// area is the overlap of every mask above a graphic. Clipping is by rectangle in the canvas's
// plane, so it follows masks that move but not masks that rotate.
class RectMask : public Behaviour {
public:
    // Insets: left, bottom, right, top (negative values grow the area).
    Vector4 Padding() const { return padding_; }
    void SetPadding(Vector4 padding) { padding_ = padding; }
    // Fade widths in canvas units: horizontal, vertical (0 for hard edges).
    Vector2 Softness() const { return softness_; }
    void SetSoftness(Vector2 softness);

    RectTransform* GetRectTransform() const;
    // The clipping area in the local space of the root canvas.
    Rect CanvasRect() const;
    // Whether a screen point, seen through the camera (nullptr for overlay), lies in the area.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void NotifyCanvas();

    Vector4 padding_;
    Vector2 softness_;
};

} // namespace Engine
