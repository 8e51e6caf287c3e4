// The main-thread scheduler: per-phase queues of frame waits and posted actions, and CancelAfter timers.
#include "engine/tasks/TaskScheduler.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/tasks/CancellationState.h"
#include "engine/tasks/Task.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

namespace Detail {

namespace {

// The queues of one phase. Input from other threads goes through the lock;
// the main thread appends to its own list without it. Both are taken at the
// start of the phase's run, so entries added during a run wait for the next.
struct PhaseQueues {
    std::mutex mutex;
    std::vector<FrameWait*> remoteWaits;
    std::vector<std::function<void()>> remoteActions;

    // Main thread only.
    std::vector<FrameWait*> localWaits;
    std::vector<std::function<void()>> localActions;
    std::vector<FrameWait*> waits;
    std::vector<std::function<void()>> actions;
};

} // namespace

// Everything the scheduler keeps. Never destroyed, so that worker threads
// still running at exit find it.
class SchedulerCore {
public:
    static SchedulerCore& Get() {
        static SchedulerCore* core = new SchedulerCore();
        return *core;
    }

    void Enqueue(FrameWait* wait) {
        PhaseQueues& q = phases_[static_cast<int>(wait->phase_)];
        if (IsMainThread()) {
            q.localWaits.push_back(wait);
            return;
        }
        std::lock_guard lock(q.mutex);
        q.remoteWaits.push_back(wait);
    }

    void Post(FramePhase phase, std::function<void()> action) {
        PhaseQueues& q = phases_[static_cast<int>(phase)];
        if (IsMainThread()) {
            q.localActions.push_back(std::move(action));
            return;
        }
        std::lock_guard lock(q.mutex);
        q.remoteActions.push_back(std::move(action));
    }

    void RunPhase(FramePhase phase) {
        if (phase == FramePhase::Initialization) {
            frame_.store(Time::FrameCount(), std::memory_order_release);
            FireDueTimers();
        }
        ResumeCanceled();

        PhaseQueues& q = phases_[static_cast<int>(phase)];
        // Take this run's input; the emptied vectors keep their capacity for
        // the next frame.
        {
            std::lock_guard lock(q.mutex);
            q.actions.swap(q.remoteActions);
            AppendAndClear(q.waits, q.remoteWaits);
        }
        // Actions posted from the main thread before this run come after the
        // ones from other threads taken above.
        for (auto& action : q.localActions)
            q.actions.push_back(std::move(action));
        q.localActions.clear();
        AppendAndClear(q.waits, q.localWaits);

        for (auto& action : q.actions) {
            try {
                action();
            } catch (const std::exception& e) {
                Log::Exception(e);
            } catch (...) {
                Log::Write(LogType::Exception, "unknown exception in a posted action");
            }
        }
        q.actions.clear();

        // Waits still pending are compacted to the front; finished ones resume
        // in queue order. A resumed coroutine may start new waits: they go to
        // the input lists, never into this vector.
        std::size_t kept = 0;
        const std::size_t count = q.waits.size();
        for (std::size_t i = 0; i < count; ++i) {
            FrameWait* wait = q.waits[i];
            if (Step(*wait))
                wait->handle_.resume();
            else
                q.waits[kept++] = wait;
        }
        q.waits.resize(kept);

        ResumeCanceled();
    }

    void ScheduleTimer(const std::shared_ptr<CancellationState>& state, std::int64_t due) {
        std::lock_guard lock(timerMutex_);
        state->dueNanoseconds_ = due;
        if (!state->timerQueued_) {
            state->timerQueued_ = true;
            timers_.push_back(state);
        }
    }

    void UnscheduleTimer(CancellationState& state) {
        std::lock_guard lock(timerMutex_);
        state.dueNanoseconds_ = INT64_MAX;
    }

    void SetHandler(std::function<void(std::exception_ptr)> handler) {
        std::lock_guard lock(handlerMutex_);
        handler_ = std::move(handler);
    }

    void Report(std::exception_ptr error) {
        if (!error)
            return;
        std::function<void(std::exception_ptr)> handler;
        {
            std::lock_guard lock(handlerMutex_);
            handler = handler_;
        }
        try {
            if (handler)
                handler(error);
            else
                Log::Exception(error);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }

    std::size_t PendingCount() {
        std::size_t count = 0;
        for (PhaseQueues& q : phases_) {
            std::lock_guard lock(q.mutex);
            count += q.remoteWaits.size() + q.remoteActions.size();
            count += q.localWaits.size() + q.localActions.size() + q.waits.size();
        }
        return count;
    }

    std::int64_t Frame() const { return frame_.load(std::memory_order_acquire); }

    bool Install() {
        if (installed_.exchange(true))
            return false;
        for (int i = 0; i < FramePhaseCount; ++i) {
            const auto phase = static_cast<FramePhase>(i);
            PlayerLoop::AddHook(phase, TaskScheduler::HookOrder, [this, phase] { RunPhase(phase); });
        }
        return true;
    }
    bool Installed() const { return installed_.load(); }

private:
    SchedulerCore() = default;

    static void AppendAndClear(std::vector<FrameWait*>& to, std::vector<FrameWait*>& from) {
        to.insert(to.end(), from.begin(), from.end());
        from.clear();
    }

    // True when the wait is over: cancelled, finished or failed.
    static bool Step(FrameWait& wait) {
        if (wait.token_.IsCancellationRequested()) {
            wait.canceled_ = true;
            return true;
        }
        try {
            return wait.Poll();
        } catch (...) {
            wait.error_ = std::current_exception();
            return true;
        }
    }

    // Resumes every queued wait whose token has been cancelled since the last
    // look. Cancellation anywhere moves the epoch; a frame without any costs
    // one atomic load.
    void ResumeCanceled() {
        const std::uint64_t epoch = CancellationEpoch();
        if (epoch == seenEpoch_)
            return;
        seenEpoch_ = epoch;
        auto takeCanceled = [this](std::vector<FrameWait*>& list) {
            std::size_t kept = 0;
            for (FrameWait* wait : list) {
                if (wait->token_.IsCancellationRequested()) {
                    wait->canceled_ = true;
                    canceledScratch_.push_back(wait);
                } else {
                    list[kept++] = wait;
                }
            }
            list.resize(kept);
        };
        for (PhaseQueues& q : phases_) {
            takeCanceled(q.waits);
            takeCanceled(q.localWaits);
            std::lock_guard lock(q.mutex);
            takeCanceled(q.remoteWaits);
        }
        // Resumed outside the locks; the coroutines may queue new waits.
        for (FrameWait* wait : canceledScratch_)
            wait->handle_.resume();
        canceledScratch_.clear();
    }

    void FireDueTimers() {
        {
            std::lock_guard lock(timerMutex_);
            if (timers_.empty())
                return;
            const std::int64_t now = Clock::NowNanoseconds();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < timers_.size(); ++i) {
                std::shared_ptr<CancellationState> state = timers_[i].lock();
                if (!state)
                    continue;
                if (state->IsCancellationRequested() || state->dueNanoseconds_ == INT64_MAX) {
                    state->timerQueued_ = false;
                } else if (state->dueNanoseconds_ <= now) {
                    state->timerQueued_ = false;
                    state->dueNanoseconds_ = INT64_MAX;
                    dueScratch_.push_back(std::move(state));
                } else {
                    if (kept != i)
                        timers_[kept] = std::move(timers_[i]);
                    ++kept;
                }
            }
            timers_.resize(kept);
        }
        for (auto& state : dueScratch_) {
            try {
                state->Cancel();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        dueScratch_.clear();
    }

    PhaseQueues phases_[FramePhaseCount];
    std::atomic<bool> installed_{false};
    std::atomic<std::int64_t> frame_{0};
    std::uint64_t seenEpoch_ = 0;
    std::vector<FrameWait*> canceledScratch_;

    std::mutex timerMutex_;
    std::vector<std::weak_ptr<CancellationState>> timers_;
    std::vector<std::shared_ptr<CancellationState>> dueScratch_;

    std::mutex handlerMutex_;
    std::function<void(std::exception_ptr)> handler_;
};

void FrameWait::Start(std::coroutine_handle<> handle) {
    handle_ = handle;
    SchedulerCore::Get().Enqueue(this);
}

void FrameWait::Finish() const {
    if (canceled_)
        throw OperationCanceledException(token_);
    if (error_)
        std::rethrow_exception(error_);
}

std::int64_t CurrentFrame() {
    return IsMainThread() ? Time::FrameCount() : SchedulerCore::Get().Frame();
}

void ScheduleCancellation(const std::shared_ptr<CancellationState>& state, std::int64_t dueNanoseconds) {
    SchedulerCore::Get().ScheduleTimer(state, dueNanoseconds);
}

void UnscheduleCancellation(CancellationState& state) {
    SchedulerCore::Get().UnscheduleTimer(state);
}

} // namespace Detail

void TaskScheduler::Install() {
    if (!IsMainThread())
        throw InvalidOperationException("TaskScheduler::Install must be called on the main thread");
    Detail::SchedulerCore::Get().Install();
}

bool TaskScheduler::IsInstalled() {
    return Detail::SchedulerCore::Get().Installed();
}

void TaskScheduler::Post(FramePhase phase, std::function<void()> action) {
    if (!action)
        throw std::invalid_argument("TaskScheduler::Post needs an action");
    Detail::SchedulerCore::Get().Post(phase, std::move(action));
}

void TaskScheduler::SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    Detail::SchedulerCore::Get().SetHandler(std::move(handler));
}

void TaskScheduler::ReportUnobservedException(std::exception_ptr error) {
    Detail::SchedulerCore::Get().Report(std::move(error));
}

std::size_t TaskScheduler::PendingCount() {
    return Detail::SchedulerCore::Get().PendingCount();
}

} // namespace Engine
