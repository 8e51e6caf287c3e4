// State expressions turned into state values, and shared eases.
#include "src/Tweska/DSL/VAni.h"

namespace Tweska::DSL::VAni {

Core::VexStateParameters States(const StateExpression& expression) {
    Core::VexStateParameters parameters;
    parameters.reserve(expression.Results().size());
    for (const StateParseResult& result : expression.Results()) {
        std::shared_ptr<Core::VexStateParameter> parameter = result.MakeParameter();
        // The ease given with || is stored in the parse result, not in the maker, so it has to be
        // copied over here.
        parameter->EaseFunction = result.Ease.EaseFunction;
        parameter->EaseType = result.Ease.EaseType;
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

// The vector holds shared pointers, so the caller's parameters change too. Eases set earlier with
// || are overwritten, while a CustomCurve stays and still takes precedence in the driver's step.
Core::VexStateParameters SetEase(Core::VexStateParameters states, EaseFunction easeFunction,
                                 EaseType easeType) {
    for (const auto& state : states) {
        state->EaseType = easeType;
        state->EaseFunction = easeFunction;
    }
    return states;
}

} // namespace Tweska::DSL::VAni
