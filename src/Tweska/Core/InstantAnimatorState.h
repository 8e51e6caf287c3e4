// The shared state behind a VexInstantAnimator handle, read by the animator and its driver.
#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tweska::Core {

// One animator: its sequence, settings and play position. While it is queued
// the driver keeps its per-frame state (the time, the current group) in a
// dense record of its own; Detail::AnimatorTime reads the time from there.
struct VexInstantAnimator::State : std::enable_shared_from_this<VexInstantAnimator::State> {
    // Position in the driver's play list, or -1 when not queued.
    std::int64_t QueueSlot = -1;
    // The time while not queued (the driver's record holds it while queued).
    float Time = 0;
    std::int32_t PlayIndex = 0;
    Core::TimeSource TimeSource = Core::TimeSource::UnScaledTime;
    bool StopOnBindingDispose = false;
    bool Loop = false;
    bool DontStopOnLoad = false;
    std::vector<std::shared_ptr<Group>> Collection;
    Engine::Ref<Engine::Object> BindLifeCycleObject;

    AnimationResetMode DefaultResetMode = AnimationResetMode::ResetToOriginalState;
    std::function<void()> PlayCallback;
    std::optional<Engine::TaskCompletionSource<bool>> PlayTcs;
    std::string ActiveScene;
};

} // namespace Tweska::Core

namespace Tweska::Core::Detail {

// The play procedure shared by Play, PlayImmediately and the driver's loop replays.
void PlayAnimator(const VexInstantAnimator& animator, bool immediate, std::function<void()> callback,
                  bool revertToChanges);

// The animator's time in its current group, wherever it is kept.
float AnimatorTime(const VexInstantAnimator::State& state);
void SetAnimatorTime(VexInstantAnimator::State& state, float time);
// Tells the driver that the settings or the play position of a queued
// animator changed, so that its record is brought up to date.
void RefreshQueued(VexInstantAnimator::State& state);

// The driver's access to the animator that holds a group (see AnimatorGroup).
struct GroupHold {
    static const void* Holder(const AnimatorGroup& group) { return group.holder_; }
    static void SetHolder(const AnimatorGroup& group, const void* owner) { group.holder_ = owner; }
};

// The driver's access to holding a part (see RuntimeAnimationBase).
struct PartHold {
    static bool Hold(RuntimeAnimationBase& part, FloatStep& step, const void* owner) {
        return part.HoldFloatStep(step, owner);
    }
    static void End(RuntimeAnimationBase& part, float lastProgress) { part.EndFloatStep(lastProgress); }
};

} // namespace Tweska::Core::Detail
