// Tweska::DSL::VAni: states written as one expression, ease markers, and animators started together.
#pragma once

#include "src/Tweska/CodeGen/MemberInfo.h"
#include "src/Tweska/Core/TargetRef.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/Core/VexStateParameter.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

// A state of a VexStateAnimator is written as comparisons of bound members
// with values, joined with &&; a comparison directly followed by
// || VAni::Ease(...) gets that ease, every other one Quad In:
//
//   animator.AddState(UIState::Selected, 0.25f,
//       VAni::SetEase(VAni::States(VAni::On(icon, AlphaMember) == 1.0f &&
//                                  (VAni::On(rect, Members::RectTransform::AnchoredPosition) == Vector2{0,
//                                  12} ||
//                                   VAni::Ease(EaseFunction::Back, EaseType::Out))),
//                     EaseFunction::Bezier, EaseType::Out));
//
// The values are taken when the expression is written. An ease after a group
// of comparisons reaches none of them, and of two nested eases the inner one
// wins. Only == compares; other operators, and anything but a bound member on
// the left, do not compile.
namespace Tweska::DSL::VAni {

using Core::EaseFunction;
using Core::EaseType;

// The ease a comparison is given.
struct EasePress {
    Core::EaseFunction EaseFunction = Core::EaseFunction::Quad;
    Core::EaseType EaseType = Core::EaseType::In;
};

// A marker for || that gives the comparison on its left its own ease.
struct EaseMarker {
    EasePress Ease;
};

// Ease with the function and In.
inline EaseMarker Ease(EaseFunction function) {
    return {{function, EaseType::In}};
}
inline EaseMarker Ease(EaseFunction function, EaseType type) {
    return {{function, type}};
}

// One comparison found in a state expression: the compared member, its ease,
// and the making of its state value (target, member and value taken).
struct StateParseResult {
    std::string_view Member;
    EasePress Ease;
    std::function<std::shared_ptr<Core::VexStateParameter>()> MakeParameter;
};

// A state expression: its comparisons in order.
class StateExpression {
public:
    const std::vector<StateParseResult>& Results() const { return results_; }
    // True for a single comparison not yet followed by an ease.
    bool IsComparison() const { return isComparison_; }

    static StateExpression Comparison(StateParseResult result) {
        StateExpression expression;
        expression.results_.push_back(std::move(result));
        expression.isComparison_ = true;
        return expression;
    }

    friend StateExpression operator&&(StateExpression left, const StateExpression& right) {
        left.results_.insert(left.results_.end(), right.results_.begin(), right.results_.end());
        left.isComparison_ = false;
        return left;
    }
    friend StateExpression operator||(StateExpression left, const EaseMarker& ease) {
        if (left.isComparison_)
            left.results_.front().Ease = ease.Ease;
        left.isComparison_ = false;
        return left;
    }

private:
    std::vector<StateParseResult> results_;
    bool isComparison_ = false;
};

// A member of one target, to compare with its value in a state.
template <typename T, typename E> struct BoundMember {
    Core::TargetRef<T> Target;
    CodeGen::MemberInfo<T, E> Member;

    // The comparison "member has value in the state".
    friend StateExpression operator==(const BoundMember& bound, std::type_identity_t<E> value) {
        return StateExpression::Comparison(
            {bound.Member.Name, {}, [target = bound.Target, member = bound.Member, value = std::move(value)] {
                 return Core::VexState<T, E>(target, member, value);
             }});
    }
};

// The member of target, for a comparison.
template <typename T, typename E>
BoundMember<T, E> On(std::type_identity_t<Core::TargetRef<T>> target,
                     const CodeGen::MemberInfo<T, E>& member) {
    return {std::move(target), member};
}

// One state value per comparison, in order, with its ease. Nothing is built
// when one fails (a comparison on an empty target throws
// Utils::VexTargetNotFoundException).
Core::VexStateParameters States(const StateExpression& expression);

// Sets the ease of every parameter and returns the same parameters.
Core::VexStateParameters SetEase(Core::VexStateParameters states, EaseFunction easeFunction,
                                 EaseType easeType);

// A new animator whose one group holds every part of the given ones (they run together).
inline Core::VexInstantAnimator Make(const Core::VexInstantAnimator& animator) {
    return Core::VexInstantAnimator::Begin(animator);
}
template <typename... Rest>
Core::VexInstantAnimator Make(const Core::VexInstantAnimator& first, const Core::VexInstantAnimator& second,
                              const Rest&... rest) {
    return Core::VexInstantAnimator::Begin(first, second, rest...);
}
inline Core::VexInstantAnimator Make(std::span<const Core::VexInstantAnimator> animators) {
    return Core::VexInstantAnimator::Begin(animators);
}

} // namespace Tweska::DSL::VAni
