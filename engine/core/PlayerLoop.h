// Engine::PlayerLoop: the fixed order of a frame and the hooks that run in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {

// The phases of one frame, in the order they run:
//   Initialization  time advanced, scene loads queued by async operations progress
//   Input           input pumped from the driver and scripted sources
//   FixedUpdate     after each fixed step (zero or more per frame)
//   Update          after every Behaviour::Update: task continuations, main-thread posts
//   LateUpdate      after every Behaviour::LateUpdate
//   EndOfFrame      after destroyed objects are released: resource release
//   Render          the driver draws and presents
// Hooks of one phase run in ascending order value, then in registration order.
enum class FramePhase : std::uint8_t {
    Initialization,
    Input,
    FixedUpdate,
    Update,
    LateUpdate,
    EndOfFrame,
    Render,
};
inline constexpr int FramePhaseCount = 7;

std::string_view ToString(FramePhase phase);

using PlayerLoopHookId = std::uint64_t;

// Registry of per-phase hooks run by the frame loop on the main thread.
// Subsystems such as the task scheduler and the input system register here
// once; an exception thrown by a hook is logged and the frame goes on.
class PlayerLoop {
public:
    static PlayerLoopHookId AddHook(FramePhase phase, int order, std::function<void()> hook);
    static void RemoveHook(PlayerLoopHookId id);
    // Runs the hooks of a phase (called by the frame loop).
    static void Run(FramePhase phase);
    // The phase currently running, or Initialization between frames.
    static FramePhase CurrentPhase();
};

} // namespace Engine
