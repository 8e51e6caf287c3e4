// The builders of state values: a target, a member description and the member's value in the state.
#pragma once

#include "src/Tweska/Core/VexStateAnimation.h"

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Tweska::Core {

namespace Detail {
inline void RequireMember(bool empty) {
    if (empty)
        throw std::runtime_error("You must pass in a MemberExpression to construct the animator.");
}
} // namespace Detail

// The value member of target has in a state, eased with easeFunction and easeType.
// Throws Utils::VexTargetNotFoundException for an empty target.
template <typename T, typename E>
std::shared_ptr<VexStateParameter>
VexState(std::type_identity_t<TargetRef<T>> target, const CodeGen::MemberInfo<T, E>& member,
         std::type_identity_t<E> toValue, EaseFunction easeFunction = EaseFunction::Quad,
         EaseType easeType = EaseType::In) {
    Detail::RequireMember(member.IsEmpty());
    auto value = std::make_shared<VexStateAnimation::AnimationValue<T, E>>(std::move(target), member,
                                                                           std::move(toValue));
    value->EaseFunction = easeFunction;
    value->EaseType = easeType;
    return value;
}

// The value member of target has in a state, shaped by curve instead of an ease.
template <typename T, typename E>
std::shared_ptr<VexStateParameter> VexState(std::type_identity_t<TargetRef<T>> target,
                                            const CodeGen::MemberInfo<T, E>& member,
                                            std::type_identity_t<E> toValue, KeyframeCurve curve) {
    Detail::RequireMember(member.IsEmpty());
    auto value = std::make_shared<VexStateAnimation::AnimationValue<T, E>>(std::move(target), member,
                                                                           std::move(toValue));
    value->CustomCurve = std::move(curve);
    return value;
}

} // namespace Tweska::Core
