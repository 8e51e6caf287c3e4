// Tweska::DSL::AniExpression: what one tween part should do, written inline with operators.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"

#include <memory>

namespace Tweska::DSL {

// The fields of an expression.
template <typename E> struct AniExpressionValues {
    E From{};
    E To{};
    // Seconds; 0 shows the end value as soon as the part's group starts.
    float Duration = 0;
    // Delay within the group, seconds.
    float StartTime = 0;
    // The part knows only its end and reads its start from the member when it first applies.
    bool ToOnly = false;
    Core::BlendingMode BlendingMode = Core::BlendingMode::Default;
};

// Start, end, duration, delay, to-only flag and blending mode of one part.
// A shared handle: the operators change the expression they are given and
// return it (duration / expression sets the duration, delay + expression adds
// a delay, expression − mode sets the blending mode), so an expression used
// twice carries the first use's changes into the second.
template <typename E> class AniExpression {
public:
    AniExpression() : values_(std::make_shared<AniExpressionValues<E>>()) {}

    AniExpressionValues<E>* operator->() const { return values_.get(); }
    AniExpressionValues<E>& operator*() const { return *values_; }

    friend AniExpression operator/(float duration, const AniExpression& expression) {
        expression->Duration = duration;
        return expression;
    }
    friend AniExpression operator+(float delay, const AniExpression& expression) {
        expression->StartTime += delay;
        return expression;
    }
    friend AniExpression operator-(const AniExpression& expression, Core::BlendingMode blendingMode) {
        expression->BlendingMode = blendingMode;
        return expression;
    }
    friend bool operator==(const AniExpression& a, const AniExpression& b) { return a.values_ == b.values_; }

private:
    std::shared_ptr<AniExpressionValues<E>> values_;
};

} // namespace Tweska::DSL
