// Tweska::Core::VexStateParameter: the base of every per-member value of an animator state.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"
#include "src/Tweska/Core/KeyframeCurve.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tweska::Core {

// One member's value in one state of a VexStateAnimator, with its ease.
class VexStateParameter {
public:
    virtual ~VexStateParameter() = default;

    Utils::EaseType EaseType = Utils::EaseType::In;
    Utils::EaseFunction EaseFunction = Utils::EaseFunction::Quad;
    // When present it replaces the ease: evaluated at the linear progress.
    std::optional<KeyframeCurve> CustomCurve;
    // Identity of the (target, member) pair: the target's identity in decimal
    // followed directly by the member's name.
    std::string MemberHash;

    // Called by the state animator and its driver: reads the member's current
    // value as the start of a change towards this state's value.
    virtual void Prepare() = 0;
    // Writes the member at progress (0 is the start read by Prepare, 1 the state's value).
    virtual void ApplyState(float progress) = 0;
};

// The members one state sets, in order.
using VexStateParameters = std::vector<std::shared_ptr<VexStateParameter>>;

} // namespace Tweska::Core
