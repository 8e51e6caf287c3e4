// Animatable members of UI components that the framework's fades and the screens tween.
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Quenta::Members {

// Generated accessors are registered with the managed dialogs.
inline constexpr auto CanvasGroupAlpha = TWESKA_PROPERTY(Engine::CanvasGroup, Alpha);

} // namespace Quenta::Members
