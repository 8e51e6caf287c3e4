// One-part animators built from callbacks: key events and handle functions.
#pragma once

#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Tweska::Core {

// An animator whose one part calls action once the group time reaches delay
// (and whenever the part is applied at progress 0 by PlayImmediately).
inline VexInstantAnimator AsTweskaKeyEvent(std::function<void()> action, float delay = 0) {
    VexInstantAnimator animator;
    auto part = std::make_shared<RuntimeAnimationPart<NoValue, NoValue>>(
        TargetRef<NoValue>(), animator, VexAnimation::SimplePart<NoValue>(NoValue{}, delay),
        [action = std::move(action)](const VexHandleFunctionArgs<NoValue, NoValue>&) { action(); });
    return animator.AppendGroup({std::move(part)});
}

// An animator whose one part, without target, hands each eased progress to func.
template <typename T = NoValue, typename E = NoValue>
VexInstantAnimator AsTweskaHandleFunction(std::type_identity_t<TweskaHandleFunction<T, E>> func,
                                          float duration, float delay = 0) {
    VexInstantAnimator animator;
    auto part = std::make_shared<RuntimeAnimationPart<T, E>>(
        TargetRef<T>(), animator, VexAnimation::DurationPart<E>(duration, delay), std::move(func));
    return animator.AppendGroup({std::move(part)});
}

// An animator whose one part on target applies its progress through
// handleFunction and resets through resetFunction (which may be empty).
// target is an engine object pointer or a std::shared_ptr.
template <typename T, typename E = NoValue>
VexInstantAnimator
Tweska(TargetRef<T> target, std::type_identity_t<TweskaHandleFunction<T, E>> handleFunction,
       std::type_identity_t<TweskaHandleFunction<T, E>> resetFunction, float duration, float delay = 0,
       EaseFunction easeFunction = EaseFunction::Quad, EaseType easeType = EaseType::In,
       BlendingMode blendingMode = BlendingMode::Default) {
    VexInstantAnimator animator;
    AnimationPart<E> definition;
    definition.ControlInfo = {blendingMode, delay, duration, easeType, easeFunction, false};
    auto part = std::make_shared<RuntimeAnimationPart<T, E>>(
        std::move(target), animator, definition, std::move(handleFunction), std::move(resetFunction));
    return animator.AppendGroup({std::move(part)});
}
template <typename T, typename E = NoValue>
requires IsEngineObject<T>
    VexInstantAnimator Tweska(T* target, std::type_identity_t<TweskaHandleFunction<T, E>> handleFunction,
                              std::type_identity_t<TweskaHandleFunction<T, E>> resetFunction, float duration,
                              float delay = 0, EaseFunction easeFunction = EaseFunction::Quad,
                              EaseType easeType = EaseType::In,
                              BlendingMode blendingMode = BlendingMode::Default) {
    return Tweska<T, E>(TargetRef<T>(target), std::move(handleFunction), std::move(resetFunction), duration,
                        delay, easeFunction, easeType, blendingMode);
}
template <typename T, typename E = NoValue>
VexInstantAnimator
Tweska(const std::shared_ptr<T>& target, std::type_identity_t<TweskaHandleFunction<T, E>> handleFunction,
       std::type_identity_t<TweskaHandleFunction<T, E>> resetFunction, float duration, float delay = 0,
       EaseFunction easeFunction = EaseFunction::Quad, EaseType easeType = EaseType::In,
       BlendingMode blendingMode = BlendingMode::Default) {
    return Tweska<T, E>(TargetRef<T>(target), std::move(handleFunction), std::move(resetFunction), duration,
                        delay, easeFunction, easeType, blendingMode);
}

} // namespace Tweska::Core
