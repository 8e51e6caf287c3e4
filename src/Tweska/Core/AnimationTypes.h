// The vocabulary of tween parts: blending, reset modes, time sources and a part's definition.
#pragma once

#include "src/Tweska/Utils/Easing.h"

#include <cstdint>
#include <variant>

namespace Tweska::Core {

using Utils::EaseFunction;
using Utils::EaseType;

// How a part's interpolation reaches its member.
enum class BlendingMode : std::int32_t {
    Default = 0,  // the value is the interpolation
    Additive = 1, // the interpolation is added to the value read before the part first applied
};

// What resetting an animator writes back.
enum class AnimationResetMode : std::int32_t {
    ResetToOriginalState = 0, // the values the members had before the parts first applied
    ResetToInitialState = 1,  // the start values of the parts
};

// How a part writes. Only SelfHandle means something: the part never writes
// its member itself and always calls its handle function.
enum class ValueTypeEnum : std::int32_t { PrimitiveType = 0, CustomType = 1, Other = 2, SelfHandle = 3 };

// Which frame time a driver adds to an animator.
enum class TimeSource : std::int32_t {
    ScaledTime = 0,   // the engine's scaled frame time
    UnScaledTime = 1, // the unscaled frame time, capped at the engine's maximum frame time
};

// The value and target type of parts that carry neither (key events, handle functions).
using NoValue = std::monostate;

// The timing and ease of one part.
struct AnimationControlInfo {
    Core::BlendingMode BlendingMode = Core::BlendingMode::Default;
    // Offset of the part from the start of its group (its delay), seconds.
    float StartTime = 0;
    // Length of the part, seconds; 0 or less jumps to progress 1 once StartTime is reached.
    float Duration = 0;
    Utils::EaseType EaseType = Utils::EaseType::In;
    Utils::EaseFunction EaseFunction = Utils::EaseFunction::Quad;
    // To-only: the start value is read from the member when the part first applies.
    bool PendingTo = false;
};

// The definition of one part: timing and the two values.
template <typename E> struct AnimationPart {
    AnimationControlInfo ControlInfo;
    E StartValue{};
    E ToValue{};
};

} // namespace Tweska::Core
