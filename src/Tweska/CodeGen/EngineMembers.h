// Tweska::Members: descriptions of the engine's animatable members, for tweens and state values.
#pragma once

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Tweska::Members {

// The animatable members of a plain transform (generated accessors exist for each).
struct Transform {
    static constexpr auto Position = TWESKA_PROPERTY(Engine::Transform, Position);
    static constexpr auto LocalPosition = TWESKA_PROPERTY(Engine::Transform, LocalPosition);
    static constexpr auto LocalScale = TWESKA_PROPERTY(Engine::Transform, LocalScale);
    static constexpr auto EulerAngles = TWESKA_PROPERTY(Engine::Transform, EulerAngles);
    static constexpr auto LocalEulerAngles = TWESKA_PROPERTY(Engine::Transform, LocalEulerAngles);
};

// The animatable members of a rectangle transform, the inherited ones under
// the rectangle transform's own name (they have rows of their own).
struct RectTransform {
    static constexpr auto AnchoredPosition = TWESKA_PROPERTY(Engine::RectTransform, AnchoredPosition);
    static constexpr auto SizeDelta = TWESKA_PROPERTY(Engine::RectTransform, SizeDelta);
    static constexpr auto AnchorMin = TWESKA_PROPERTY(Engine::RectTransform, AnchorMin);
    static constexpr auto AnchorMax = TWESKA_PROPERTY(Engine::RectTransform, AnchorMax);
    static constexpr auto Pivot = TWESKA_PROPERTY(Engine::RectTransform, Pivot);
    static constexpr auto Position = TWESKA_PROPERTY(Engine::RectTransform, Position);
    static constexpr auto LocalPosition = TWESKA_PROPERTY(Engine::RectTransform, LocalPosition);
    static constexpr auto LocalScale = TWESKA_PROPERTY(Engine::RectTransform, LocalScale);
    static constexpr auto EulerAngles = TWESKA_PROPERTY(Engine::RectTransform, EulerAngles);
    static constexpr auto LocalEulerAngles = TWESKA_PROPERTY(Engine::RectTransform, LocalEulerAngles);
    static constexpr auto AnchoredPosition3D = TWESKA_PROPERTY(Engine::RectTransform, AnchoredPosition3D);
};

} // namespace Tweska::Members
