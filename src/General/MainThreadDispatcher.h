// MainThreadDispatcher: carries work from any thread to the main thread, run once per frame.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace General {

// Dispatch appends under one lock from any thread; each frame the dispatcher object takes every
// queued action under that lock and runs them outside it, in posting order. Actions posted while
// a run is under way (by running actions too) run in a later frame. An action that throws ends
// that frame's run: the exception goes to the engine's per-frame error log and the actions after
// it run in the next frame, none lost and none run twice.
class MainThreadDispatcher : public Engine::Behaviour {
public:
    // Creates the "[MainThreadDispatcher]" object kept across scene loads (main thread, once; later
    // calls while it lives do nothing).
    static void Initialize();
    // Any thread; returns at once.
    static void Dispatch(std::function<void()> action);
    // Actions waiting for the next run.
    static std::size_t PendingCount();

protected:
    void Update() override;
};

} // namespace General
