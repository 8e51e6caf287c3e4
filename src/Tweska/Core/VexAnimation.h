// Tweska::Core::VexAnimation: the builders of part definitions.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"

#include <type_traits>

namespace Tweska::Core::VexAnimation {

// A from/to part: StartValue to ToValue over duration, starting after delay.
template <typename E>
AnimationPart<E> SimplePart(std::type_identity_t<E> startValue, std::type_identity_t<E> toValue,
                            float duration, float delay = 0, EaseFunction easeFunction = EaseFunction::Quad,
                            EaseType easeType = EaseType::In,
                            BlendingMode blendingMode = BlendingMode::Default) {
    return {{blendingMode, delay, duration, easeType, easeFunction, false},
            std::move(startValue),
            std::move(toValue)};
}

// An instant part: sets startValue once its delay is reached.
template <typename E>
AnimationPart<E> SimplePart(std::type_identity_t<E> startValue, float delay = 0,
                            EaseFunction easeFunction = EaseFunction::Quad, EaseType easeType = EaseType::In,
                            BlendingMode blendingMode = BlendingMode::Default) {
    E to = startValue;
    return {{blendingMode, delay, 0, easeType, easeFunction, false}, std::move(startValue), std::move(to)};
}

// A part with timing only and default values, for parts that apply through a
// handle function.
template <typename E>
AnimationPart<E> DurationPart(float duration, float delay = 0, EaseFunction easeFunction = EaseFunction::Quad,
                              EaseType easeType = EaseType::In,
                              BlendingMode blendingMode = BlendingMode::Default) {
    return {{blendingMode, delay, duration, easeType, easeFunction, false}, E{}, E{}};
}

// A from/to part whose interpolation is added to the member's own value.
template <typename E>
AnimationPart<E> SimplePartAdditive(std::type_identity_t<E> startValue, std::type_identity_t<E> toValue,
                                    float duration, float delay = 0,
                                    EaseFunction easeFunction = EaseFunction::Quad,
                                    EaseType easeType = EaseType::In) {
    return SimplePart<E>(std::move(startValue), std::move(toValue), duration, delay, easeFunction, easeType,
                         BlendingMode::Additive);
}

// An instant additive part.
template <typename E>
AnimationPart<E> SimplePartAdditive(std::type_identity_t<E> startValue, float delay = 0,
                                    EaseFunction easeFunction = EaseFunction::Quad,
                                    EaseType easeType = EaseType::In) {
    return SimplePart<E>(std::move(startValue), delay, easeFunction, easeType, BlendingMode::Additive);
}

// A to-only part: starts from the member's value when it first applies.
template <typename E>
AnimationPart<E> SimplePartTo(std::type_identity_t<E> toValue, float duration, float delay = 0,
                              EaseFunction easeFunction = EaseFunction::Quad,
                              EaseType easeType = EaseType::In,
                              BlendingMode blendingMode = BlendingMode::Default) {
    return {{blendingMode, delay, duration, easeType, easeFunction, true}, E{}, std::move(toValue)};
}

} // namespace Tweska::Core::VexAnimation
