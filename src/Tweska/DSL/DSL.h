// Tweska::DSL: the short form in which screens write tweens, one target member per call.
#pragma once

#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/TargetRef.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/DSL/AniExpression.h"
#include "src/Tweska/Translate/Transformation.h"

#include <memory>
#include <type_traits>

// Every ease method names a target, one of its members (a description made
// by TWESKA_FIELD or TWESKA_PROPERTY, or one of Tweska::Members) and the
// values, and returns a new animator with one group of one part:
//
//   0.2f + (0.5f / DSL::VQuadOut(panel, Members::RectTransform::AnchoredPosition, from, to))
//   DSL::VQuad(counter, ScoreMember, 0.25f / DSL::ToThis(best))
//
// The member's owner type is the type under which generated accessors are
// looked up; the target may be that type or a class derived from it (an
// engine object pointer, or a std::shared_ptr for other objects). Colour
// members blend through the colour transformation (OKLCH unless configured
// otherwise), others through their calculation functions. Nothing is played.
// Main thread.
namespace Tweska::DSL {

using Core::EaseFunction;
using Core::EaseType;

// An expression from obj to to.
template <typename E> AniExpression<E> To(E obj, std::type_identity_t<E> to) {
    AniExpression<E> expression;
    expression->From = std::move(obj);
    expression->To = std::move(to);
    return expression;
}

// A to-only expression: the part starts from the member's value when it first applies.
template <typename E> AniExpression<E> ToThis(E obj) {
    AniExpression<E> expression;
    expression->To = std::move(obj);
    expression->ToOnly = true;
    return expression;
}

// An expression whose start and end are obj.
template <typename E> AniExpression<E> AsInstant(E obj) {
    AniExpression<E> expression;
    expression->From = obj;
    expression->To = std::move(obj);
    return expression;
}

namespace Detail {

// The one-part animator of a target member, an expression and an ease.
// Throws std::runtime_error for an empty member description and
// Utils::VexTargetNotFoundException for an empty or destroyed target.
template <typename T, typename E>
Core::VexInstantAnimator Generate(Core::TargetRef<T> target, const CodeGen::MemberInfo<T, E>& member,
                                  const AniExpression<E>& expression, EaseType easeType,
                                  EaseFunction easeFunction) {
    Core::Detail::RequireMember(member.IsEmpty());
    Core::VexInstantAnimator animator;
    Core::TweskaHandleFunction<T, E> handleFunction =
        Translate::TransformationManagerHolder::TransformationManager().GetTransformation<T, E>(
            expression->BlendingMode);
    // A to-only part always blends by Default; the expression's mode then
    // only chooses the handle function.
    const Core::AnimationPart<E> definition =
        expression->ToOnly
            ? Core::VexAnimation::SimplePartTo<E>(expression->To, expression->Duration, expression->StartTime,
                                                  easeFunction, easeType, Core::BlendingMode::Default)
            : Core::VexAnimation::SimplePart<E>(expression->From, expression->To, expression->Duration,
                                                expression->StartTime, easeFunction, easeType,
                                                expression->BlendingMode);
    auto part = std::make_shared<Core::RuntimeAnimationPart<T, E>>(std::move(target), animator, definition,
                                                                   member, std::move(handleFunction));
    return animator.AppendGroup({std::move(part)});
}

} // namespace Detail

#define TWESKA_DSL_EASE(Name, Function, Type)                                                                \
    template <typename T, typename E>                                                                        \
    Core::VexInstantAnimator Name(std::type_identity_t<Core::TargetRef<T>> target,                           \
                                  const CodeGen::MemberInfo<T, E>& member,                                   \
                                  const std::type_identity_t<AniExpression<E>>& expression) {                \
        return Detail::Generate<T, E>(std::move(target), member, expression, EaseType::Type,                 \
                                      EaseFunction::Function);                                               \
    }                                                                                                        \
    template <typename T, typename E>                                                                        \
    Core::VexInstantAnimator Name(std::type_identity_t<Core::TargetRef<T>> target,                           \
                                  const CodeGen::MemberInfo<T, E>& member, std::type_identity_t<E> from,     \
                                  std::type_identity_t<E> to) {                                              \
        return Detail::Generate<T, E>(std::move(target), member, DSL::To<E>(std::move(from), std::move(to)), \
                                      EaseType::Type, EaseFunction::Function);                               \
    }

TWESKA_DSL_EASE(VLinear, Linear, In)
TWESKA_DSL_EASE(VSine, Sine, In)
TWESKA_DSL_EASE(VSineOut, Sine, Out)
TWESKA_DSL_EASE(VSineIO, Sine, IO)
TWESKA_DSL_EASE(VQuad, Quad, In)
TWESKA_DSL_EASE(VQuadOut, Quad, Out)
TWESKA_DSL_EASE(VQuadIO, Quad, IO)
TWESKA_DSL_EASE(VCubic, Cubic, In)
TWESKA_DSL_EASE(VCubicOut, Cubic, Out)
TWESKA_DSL_EASE(VCubicIO, Cubic, IO)
TWESKA_DSL_EASE(VQuart, Quart, In)
TWESKA_DSL_EASE(VQuartOut, Quart, Out)
TWESKA_DSL_EASE(VQuartIO, Quart, IO)
TWESKA_DSL_EASE(VQuint, Quint, In)
TWESKA_DSL_EASE(VQuintOut, Quint, Out)
TWESKA_DSL_EASE(VQuintIO, Quint, IO)
TWESKA_DSL_EASE(VExpo, Expo, In)
TWESKA_DSL_EASE(VExpoOut, Expo, Out)
TWESKA_DSL_EASE(VExpoIO, Expo, IO)
TWESKA_DSL_EASE(VCirc, Circ, In)
TWESKA_DSL_EASE(VCircOut, Circ, Out)
TWESKA_DSL_EASE(VCircIO, Circ, IO)
TWESKA_DSL_EASE(VBack, Back, In)
TWESKA_DSL_EASE(VBackOut, Back, Out)
TWESKA_DSL_EASE(VBackIO, Back, IO)
TWESKA_DSL_EASE(VElastic, Elastic, In)
TWESKA_DSL_EASE(VElasticOut, Elastic, Out)
TWESKA_DSL_EASE(VElasticIO, Elastic, IO)
TWESKA_DSL_EASE(VBounce, Bounce, In)
TWESKA_DSL_EASE(VBounceOut, Bounce, Out)
TWESKA_DSL_EASE(VBounceIO, Bounce, IO)
TWESKA_DSL_EASE(VBezier, Bezier, In)
TWESKA_DSL_EASE(VBezierOut, Bezier, Out)
TWESKA_DSL_EASE(VBezierIO, Bezier, IO)
// The same as VQuad.
TWESKA_DSL_EASE(Tweska, Quad, In)

#undef TWESKA_DSL_EASE

} // namespace Tweska::DSL
