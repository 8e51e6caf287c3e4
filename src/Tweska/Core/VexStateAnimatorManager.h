// Tweska::Core::VexStateAnimatorManager: the per-frame driver of the registered state animators.
#pragma once

#include "engine/core/Component.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include <cstddef>
#include <string_view>

namespace Tweska::Core {

// The driver of state animators, a component on the persistent object
// "[VexStateAnimatorManager]" created by the first SetDefaultState. Each frame
// it advances every running transition by the frame time (unscaled and capped
// by default) and writes the eased progress (or the parameter's custom curve)
// into every member of the state being entered; idle animators stay registered
// and cost one comparison. It drops the animators of a scene that unloads
// (unless they DontStopOnLoad) and empties its list when the application
// quits. An animator whose member write throws is logged and the others are
// still stepped; animators stopped during the step leave the list when it
// ends, animators registered during it are first stepped in the next frame.
// The step allocates nothing. Main thread.
class VexStateAnimatorManager : public Engine::Behaviour {
public:
    static constexpr std::string_view ObjectName = "[VexStateAnimatorManager]";

    // Creates the driver unless a live one exists.
    static void EnsureInitialized();
    // The live driver, or nullptr.
    static VexStateAnimatorManager* Instance();

    // Appends the animator unless it is registered (SetDefaultState does this).
    static void Register(const VexStateAnimator& animator);
    // Removes the animator when it is registered (VexStateAnimator::Stop does this).
    static void Unregister(const VexStateAnimator& animator);
    // Number of registered animators.
    static std::size_t Count();

    // The per-frame step (run by the driver's Update).
    static void Tick();

    // Empties the list and destroys the driver; run when the application quits.
    void OnExitApplication();

protected:
    void Update() override;
};

} // namespace Tweska::Core
