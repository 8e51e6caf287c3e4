// Tweska::Core::IAnimationController and RuntimeAnimationBase: what an animator group is made of.
#pragma once

#include "src/Tweska/Core/AnimationTypes.h"

#include <string>

namespace Tweska::Core {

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

// The base of every part: the timing the drivers read directly.
class RuntimeAnimationBase : public IAnimationController {
public:
    AnimationControlInfo ControlInfo;

    void Delay(float time) final { ControlInfo.StartTime += time; }
    void SetDuration(float duration) final { ControlInfo.Duration = duration; }
    void SetBlendingMode(BlendingMode mode) final { ControlInfo.BlendingMode = mode; }
};

} // namespace Tweska::Core
