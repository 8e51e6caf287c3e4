// Tweska::Core::IAnimationController and RuntimeAnimationBase: what an animator group is made of.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"

#include <string>

namespace Tweska::Core {

namespace Detail {
struct PartHold;
} // namespace Detail

// The interface through which an animator handles the parts of its groups.
class IAnimationController {
public:
    virtual ~IAnimationController() = default;

    // Key of the animated member on its target; a reset restores each key once.
    virtual const std::string& MemberPath() const = 0;
    // Applies an eased progress (which may leave 0..1). Returns false, writing
    // nothing, when the part's target has been destroyed.
    virtual bool Apply(float progress) = 0;
    // Adds time seconds to the part's start time.
    virtual void Delay(float time) = 0;
    virtual void SetDuration(float duration) = 0;
    virtual void SetBlendingMode(BlendingMode mode) = 0;
    // Writes a saved value back; true when the member counts as restored.
    virtual bool Reset(AnimationResetMode resetMode, bool revertToChanges) = 0;
    // Forgets the prepared state, so that the next Apply reads the member again.
    virtual void ResetAnimation() = 0;
};

// What the instant driver needs to write a part's value without visiting the
// part, for parts of one float or of a two-component vector: the part hands it
// over in HoldFloatStep.
struct FloatStep {
    // A setter function with its type erased; only Write calls it.
    using ErasedSetter = void (*)();
    // Calls setter, restored to its type, on target with the value (x, y); a
    // one-float part writes x.
    using Writer = void (*)(void* target, ErasedSetter setter, float x, float y);

    // The live engine target.
    void* Target = nullptr;
    // Where the setter writes first (the target itself unless the target's type says otherwise):
    // the driver prefetches it a few targets ahead.
    const void* WriteAddress = nullptr;
    ErasedSetter Setter = nullptr;
    Writer Write = nullptr;
    // The written value is Delta × eased progress + StartValue, per component
    // (the second component is 0 for a one-float part).
    float StartValue = 0;
    float Delta = 0;
    float StartValueY = 0;
    float DeltaY = 0;
    bool TwoComponents = false;
    // The progress last applied (an unchanged progress writes nothing).
    float LastProgress = -1;
    // False until the part first applied and read its member (StartValue
    // and Delta are final only then).
    bool Prepared = false;
};

// The base of every part: the timing the drivers read directly.
//
// The instant driver may hold a part while the part's one-part group plays:
// it then steps the part from a copy of its timing and its FloatStep, and
// owns the last applied progress. Every operation that reads or changes what
// the copy holds hands the part back first (the part's Apply, Delay,
// SetDuration, SetBlendingMode, ResetAnimation, the target's death); only
// direct writes to ControlInfo or to a part's StartValue are not seen while
// the part is held, so change a playing part's timing through the functions.
class RuntimeAnimationBase : public IAnimationController {
public:
    AnimationControlInfo ControlInfo;

    void Delay(float time) final {
        LeaveDriver();
        ControlInfo.StartTime += time;
    }
    void SetDuration(float duration) final {
        LeaveDriver();
        ControlInfo.Duration = duration;
    }
    void SetBlendingMode(BlendingMode mode) final {
        LeaveDriver();
        ControlInfo.BlendingMode = mode;
    }

protected:
    // Makes the holding driver hand the part back (nothing when not held).
    virtual void LeaveDriver() {}

private:
    friend struct Detail::PartHold;

    // Fills step and marks the part as held by owner (the holding animator)
    // when the part is a float or two-component vector part written through
    // a plain setter on a live engine target and no one holds it; else false.
    virtual bool HoldFloatStep(FloatStep& /*step*/, const void* /*owner*/) { return false; }
    // Ends the hold, taking back the last progress applied.
    virtual void EndFloatStep(float /*lastProgress*/) {}
};

} // namespace Tweska::Core
