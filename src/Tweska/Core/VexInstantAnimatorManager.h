// Tweska::Core::VexInstantAnimatorManager: the per-frame driver of every playing tween sequence.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <cstddef>
#include <string_view>

namespace Tweska::Core {

// The single driver of playing instant animators, a component on the
// persistent object "[VexInstantAnimatorManager]" created by the first Play.
// Each frame it adds the frame time to every queued animator (unscaled and
// capped by default), eases and applies the parts of its current group, and
// moves from group to group carrying the time left over. An animator whose
// group completes is processed again in the same frame, which adds the frame
// time once more, so a sequence gains one frame time at each group boundary it
// crosses. Finished animators call their callback, complete their Await task
// and leave the queue (looping ones are played again).
//
// The driver drops, silently, an animator whose bound object or part target
// has been destroyed, and the animators of a scene that unloads unless they
// DontStopOnLoad; quitting empties the queue. An animator whose part or
// callback throws is logged and dropped (its Await task fails with the
// exception), so it never holds up the others. Animators may be played,
// paused or stopped from inside the step (callbacks, handle functions, task
// continuations): removals are deferred until the step ends, and animators
// queued during the step are first advanced in the next frame. The steady
// state allocates nothing. Main thread.
//
// A one-part group whose part writes a float or a two-component vector through a generated setter on
// an engine object is stepped from the driver's own copy of the part while it
// plays (see RuntimeAnimationBase), with the same values and side effects.
class VexInstantAnimatorManager : public Engine::Behaviour {
public:
    static constexpr std::string_view ObjectName = "[VexInstantAnimatorManager]";

    // Creates the driver unless a live one exists.
    static void EnsureInitialized();
    // The live driver, or nullptr.
    static VexInstantAnimatorManager* Instance();

    static bool IsPlayTaskActive(const VexInstantAnimator& animator);
    // Appends the animator to the play list unless it is queued already.
    static void SubmitPlayTask(const VexInstantAnimator& animator);
    // Removes the animator from the play list when it is queued.
    static void CancelPlayTask(const VexInstantAnimator& animator);
    // Number of queued animators.
    static std::size_t PlayingCount();

    // The per-frame step (run by the driver's Update).
    static void Tick();

    // Empties the queue and destroys the driver; run when the application quits.
    void OnExitApplication();

protected:
    void Update() override;
};

} // namespace Tweska::Core
