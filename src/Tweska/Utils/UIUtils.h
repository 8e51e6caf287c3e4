// Tweska::Utils::UIUtils: pointer positions in rectangle coordinates.
#pragma once

#include "engine/core/Math.h"

namespace Engine {
class PointerEventData;
class RectTransform;
class Transform;
} // namespace Engine

namespace Tweska::Utils::UIUtils {

// The event's screen position in rect's local coordinates, seen through the
// event's press camera; (0, 0) when the point cannot be converted.
Engine::Vector2 GetInsidePos(const Engine::RectTransform* rect, const Engine::PointerEventData& eventData);
// The same for a transform, which must be a rectangle; (0, 0) for any other transform.
Engine::Vector2 GetInsidePos(const Engine::Transform* transform, const Engine::PointerEventData& eventData);

} // namespace Tweska::Utils::UIUtils
