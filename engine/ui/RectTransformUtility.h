// Engine::RectTransformUtility: conversions between screen points and the rectangles of UI objects.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Camera;
class RectTransform;

// Screen points are pixels from the bottom-left corner of the window. The camera is the one that
// sees the rectangle's canvas: nullptr for overlay canvases, whose world units are window pixels.
class RectTransformUtility {
public:
    // Where the ray through the screen point meets the rectangle's plane; false when it runs
    // parallel to the plane or the plane lies behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space (its pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // Whether the screen point lies in the rectangle shrunk by padding (left, bottom, right, top).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera, Vector4 padding = {});
    // The screen point of a world point.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

} // namespace Engine
