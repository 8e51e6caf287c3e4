// A small frame loop for content tests: installs the task scheduler and runs frames until work is done.
#pragma once

#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"

#include <chrono>
#include <functional>
#include <thread>

namespace Engine::Testing {

// Runs engine frames on the calling thread, which becomes the main thread.
class FramePump {
public:
    FramePump() {
        SetMainThread();
        TaskScheduler::Install();
    }

    // One frame: every phase in order.
    void Frame() {
        Time::BeginFrame(1.0 / 60);
        for (int phase = 0; phase < FramePhaseCount; ++phase)
            PlayerLoop::Run(static_cast<FramePhase>(phase));
    }

    // Runs frames until done() holds, giving thread-pool workers a moment between frames.
    // False when it still does not hold after a few seconds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done())
                return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

} // namespace Engine::Testing
