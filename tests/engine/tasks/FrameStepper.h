// Test fixture that plays frames the way the frame loop does, for tests of frame-driven tasks.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {

// Where something happened: the frame number and the phase running then.
struct FrameStamp {
    std::int64_t frame = 0;
    FramePhase phase = FramePhase::Initialization;
    friend bool operator==(const FrameStamp&, const FrameStamp&) = default;
};

inline FrameStamp Now() {
    return {Time::FrameCount(), PlayerLoop::CurrentPhase()};
}

inline std::ostream& operator<<(std::ostream& out, const FrameStamp& stamp) {
    return out << "frame " << stamp.frame << " " << ToString(stamp.phase);
}

// Plays headless frames on the virtual clock: each frame advances the clock
// and Time by one step, then runs every PlayerLoop phase in order (one fixed
// update per frame).
class FrameStepper {
public:
    static constexpr std::int64_t FrameNanoseconds = 16'666'667;

    FrameStepper() {
        Clock::UseVirtualClock(true);
        TaskScheduler::Install();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Clock::AdvanceVirtual(FrameNanoseconds);
            Time::BeginFrame(static_cast<double>(FrameNanoseconds) * 1e-9);
            for (int phase = 0; phase < FramePhaseCount; ++phase)
                PlayerLoop::Run(static_cast<FramePhase>(phase));
        }
    }

    // Steps until done() holds after a frame; gives up after maxFrames.
    // Returns the number of frames stepped.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        int frames = 0;
        while (!done() && frames < maxFrames) {
            Step();
            ++frames;
        }
        return frames;
    }
};

// Base of the task tests: a frame stepper, a handler that collects
// unobserved failures, and a check that each test leaves nothing queued.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetTimeScale(1);
        TaskScheduler::SetUnobservedExceptionHandler([this](std::exception_ptr error) {
            std::lock_guard lock(unobservedMutex_);
            unobserved_.push_back(std::move(error));
        });
    }

    void TearDown() override {
        Time::SetTimeScale(1);
        frames_.Step(2);
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u) << "a test left frame waits or actions queued";
        TaskScheduler::SetUnobservedExceptionHandler({});
        EXPECT_TRUE(Unobserved().empty()) << "a test left unobserved task failures";
    }

    std::vector<std::exception_ptr> TakeUnobserved() {
        std::lock_guard lock(unobservedMutex_);
        return std::exchange(unobserved_, {});
    }
    std::vector<std::exception_ptr> Unobserved() {
        std::lock_guard lock(unobservedMutex_);
        return unobserved_;
    }

    FrameStepper frames_;

private:
    std::mutex unobservedMutex_;
    std::vector<std::exception_ptr> unobserved_;
};

// The message of an exception held by error ("" when there is none).
inline std::string MessageOf(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace Engine::Testing
