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

// One animator: its sequence, settings and play position. The fields the
// driver reads every frame come first, so that they share a cache line.
struct VexInstantAnimator::State : std::enable_shared_from_this<VexInstantAnimator::State> {
    // Position in the driver's play list, or -1 when not queued.
    std::int64_t QueueSlot = -1;
    float Time = 0;
    std::int32_t PlayIndex = 0;
    Core::TimeSource TimeSource = Core::TimeSource::UnScaledTime;
    bool StopOnBindingDispose = false;
    bool Loop = false;
    bool DontStopOnLoad = false;
    // Collection[CurrentGroupIndex], kept so that the step does not read the
    // list each frame; a group list never changes its place in Collection.
    std::int32_t CurrentGroupIndex = -1;
    const Group* CurrentGroup = nullptr;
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

} // namespace Tweska::Core::Detail
