// Engine::TaskScheduler: resumes frame waits and runs posted work on the main thread, phase by phase.
#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/tasks/CancellationToken.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace Engine {

// The main-thread side of the task library. Install() registers one
// PlayerLoop hook per phase; each run of a phase then
//   - (Initialization only) cancels sources whose CancelAfter time has come,
//   - runs the actions posted for the phase, in posting order,
//   - steps the frame waits (NextFrame, Delay, WaitUntil, ...) queued for it
//     and resumes those that are over.
// Work posted or waits started during a phase's run are taken at that
// phase's next run, which is in the next frame: nothing loops within a phase.
// A wait whose token is cancelled resumes (throwing OperationCanceledException)
// on the main thread as soon as the scheduler runs again: at the end of the
// phase run under way, else at the start of the next one, so within the frame
// unless no phase is left in it.
// Everything here is called on the main thread unless it says otherwise.
class TaskScheduler {
public:
    // The PlayerLoop order of the scheduler's hooks in every phase.
    static constexpr int HookOrder = 0;

    // Registers the PlayerLoop hooks; later calls do nothing. The frame loop
    // calls it at start-up; tests call it from their frame fixture.
    static void Install();
    static bool IsInstalled();

    // Queues action for the next run of phase on the main thread. Any thread.
    // An action that throws is logged; the others still run.
    static void Post(FramePhase phase, std::function<void()> action);

    // Receives failures that nobody observed: a forgotten task that faulted,
    // or a faulted task whose last handle went away before anyone awaited it.
    // Called on the thread where that happens. An empty handler restores the
    // default, which writes the exception to the log. Any thread.
    static void SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler);
    static void ReportUnobservedException(std::exception_ptr error);

    // Frame waits and posted actions not yet finished (diagnostics, tests).
    static std::size_t PendingCount();
};

namespace Detail {

// A suspended await that the scheduler steps at every run of its phase until
// it is over. Lives in the awaiting coroutine's frame (as the awaiter), so
// waiting allocates nothing.
class FrameWait {
public:
    FrameWait(FramePhase phase, CancellationToken token) : token_(std::move(token)), phase_(phase) {}

    // Main thread: true when the wait is over. An exception ends the wait and
    // is rethrown into the awaiting coroutine.
    virtual bool Poll() = 0;

    // For awaiters: true (without waiting) when the token is already cancelled.
    bool CanceledBeforeStart() {
        canceled_ = token_.IsCancellationRequested();
        return canceled_;
    }
    // Queues the wait; the coroutine resumes on the main thread. Any thread.
    void Start(std::coroutine_handle<> handle);
    // The await's result: throws when the wait was cancelled or failed.
    void Finish() const;

    FramePhase Phase() const { return phase_; }

protected:
    ~FrameWait() = default;
    CancellationToken token_;

private:
    friend class SchedulerCore;
    FramePhase phase_;
    bool canceled_ = false;
    std::coroutine_handle<> handle_;
    std::exception_ptr error_;
};

// The number of the current frame as seen from this thread: Time::FrameCount()
// on the main thread, the frame whose Initialization ran last elsewhere.
std::int64_t CurrentFrame();

} // namespace Detail

} // namespace Engine
