// Animatable members of UI components that the framework's fades and the screens tween: the
// UI toolkit's shared descriptions, whose accessors the animation library registers.
#pragma once

#include "src/Tweska/CodeGen/UIMembers.h"

namespace Quenta::Members {

inline constexpr auto CanvasGroupAlpha = Tweska::Members::CanvasGroup::Alpha;

} // namespace Quenta::Members
