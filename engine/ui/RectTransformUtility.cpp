// Screen and rectangle conversions.
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Engine {

// Turns screen points into points on a UI rectangle by casting a ray at the rectangle's plane. The
// world conversion does the intersection, the local one moves its result into the rectangle's
// space, and the containment test compares that with the padded edges. A failed intersection
// passes down the chain as false, leaving the output point unwritten.
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (!rect)
        return false;
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    } else {
        // Overlay units are pixels, so the ray runs straight along z from far in front. For an
        // unrotated rectangle at z 0 the distance is 1000 and the hit is the screen point itself.
        ray.origin = {screenPoint.x, screenPoint.y, -1000.0f};
        ray.direction = {0, 0, 1};
    }
    const Vector3 normal = rect->Rotation() * Vector3::Forward();
    const float denominator = Vector3::Dot(ray.direction, normal);
    // A plane seen edge-on has no usable hit, and dividing by a value this small would throw the
    // point far away.
    if (std::fabs(denominator) < 1e-6f)
        return false;
    const float distance = Vector3::Dot(rect->Position() - ray.origin, normal) / denominator;
    if (distance < 0)
        return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera, Vector4 padding) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    const Rect r = rect->GetRect();
    return local.x >= r.XMin() + padding.x && local.x <= r.XMax() - padding.z &&
           local.y >= r.YMin() + padding.y && local.y <= r.YMax() - padding.w;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

} // namespace Engine
