// Frame-aware waits and thread switches to co_await: NextFrame, Delay, WaitUntil, SwitchToMainThread...
#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/ThreadPool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Every wait below is an awaitable value used right away (`co_await
// NextFrame()`); it resumes the coroutine on the main thread, inside the
// scheduler's run of the chosen phase, even when awaited on another thread.
// The optional token ends the wait early: a token cancelled before the wait
// throws OperationCanceledException at once, without suspending; one cancelled
// during the wait resumes the coroutine with that exception promptly (see
// TaskScheduler). ToTask turns any of them into a Task for the combinators.
//
// g++ 12 destroys a lambda temporary twice when it sits inside a co_await
// expression (`co_await RunOnThreadPool([owned] { ... })` double-frees what
// the lambda owns). Name the lambda and the task first:
//   auto work = [owned] { ... };
//   Task<X> task = RunOnThreadPool(std::move(work));
//   co_await std::move(task);

namespace Engine {

// Which clock a Delay counts.
enum class DelayType : std::uint8_t {
    DeltaTime,         // scaled frame time (Time::DeltaTime), stops while TimeScale is 0
    UnscaledDeltaTime, // real frame time (Time::UnscaledDeltaTime)
    Realtime,          // the engine clock, read when the phase runs
};

namespace Detail {
class FrameCountWait;
class PhaseWait;
class DelayWait;
class ConditionWait;
class ThreadPoolSwitch;
} // namespace Detail

// Waits for the given phase of the next frame, even when that phase is still
// ahead in the current one.
[[nodiscard]] Detail::FrameCountWait NextFrame(FramePhase phase = FramePhase::Update,
                                               CancellationToken token = {});
[[nodiscard]] Detail::FrameCountWait NextFrame(CancellationToken token);

// Waits for the next run of a phase: later in this frame when the phase is
// still ahead (or when awaited between frames), otherwise in the next frame.
[[nodiscard]] Detail::PhaseWait Yield(FramePhase phase = FramePhase::Update, CancellationToken token = {});
[[nodiscard]] Detail::PhaseWait Yield(CancellationToken token);

// Waits until frames more frames have started, resuming in that frame's
// phase; DelayFrame(1) is NextFrame, DelayFrame(0) is Yield. Throws
// std::invalid_argument for a negative count.
[[nodiscard]] Detail::FrameCountWait DelayFrame(int frames, FramePhase phase = FramePhase::Update,
                                                CancellationToken token = {});
[[nodiscard]] Detail::FrameCountWait DelayFrame(int frames, CancellationToken token);

// Waits milliseconds on the chosen clock. The frame in which the wait starts
// does not count, so even Delay(0) resumes in a later frame; the scaled and
// unscaled clocks add each later frame's time (the fixed step for scaled time
// inside fixed updates) and resume in the first phase run where the sum
// reaches the delay; Realtime resumes in the first run at or after the due
// time. Throws std::invalid_argument for a negative delay.
[[nodiscard]] Detail::DelayWait Delay(int milliseconds, DelayType type = DelayType::DeltaTime,
                                      FramePhase phase = FramePhase::Update, CancellationToken token = {});
[[nodiscard]] Detail::DelayWait Delay(int milliseconds, CancellationToken token);
[[nodiscard]] Detail::DelayWait Delay(int milliseconds, DelayType type, CancellationToken token);

// Waits until condition returns true (WaitUntil) or false (WaitWhile). It is
// checked on the main thread at each run of the phase, and once at the start
// when awaited on the main thread, which does not wait when it already holds.
// An exception from the condition ends the wait and is rethrown.
[[nodiscard]] Detail::ConditionWait WaitUntil(std::function<bool()> condition,
                                              FramePhase phase = FramePhase::Update,
                                              CancellationToken token = {});
[[nodiscard]] Detail::ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token);
[[nodiscard]] Detail::ConditionWait WaitWhile(std::function<bool()> condition,
                                              FramePhase phase = FramePhase::Update,
                                              CancellationToken token = {});
[[nodiscard]] Detail::ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token);

// Continues on a thread-pool worker (always hops, also from a worker).
[[nodiscard]] Detail::ThreadPoolSwitch SwitchToThreadPool();

// Continues on the main thread: at once when already there, otherwise in the
// scheduler's next run of phase (Update by default).
[[nodiscard]] Detail::PhaseWait SwitchToMainThread(CancellationToken token = {});
[[nodiscard]] Detail::PhaseWait SwitchToMainThread(FramePhase phase, CancellationToken token = {});

// Where RunOnThreadPool completes its task, and so where `co_await` on it
// continues.
enum class CompleteOn : std::uint8_t {
    MainThread,   // hops back to the main thread (next Update run) after the work
    WorkerThread, // completes on the worker that ran the work
};

// Runs fn on a thread-pool worker and gives its result (a Task-returning fn
// is awaited there). By default the task completes on the main thread, so
// `co_await RunOnThreadPool(...)` continues where game code lives; this needs
// the frame loop to be running. A token cancelled before the work starts
// cancels the task without running fn.
template <typename F>
auto RunOnThreadPool(F fn, CompleteOn completeOn = CompleteOn::MainThread, CancellationToken token = {});
template <typename F> auto RunOnThreadPool(F fn, CancellationToken token) {
    return RunOnThreadPool(std::move(fn), CompleteOn::MainThread, std::move(token));
}

// A Task that completes when the awaitable does (for WhenAll, WhenAny, Forget).
template <typename Awaitable> auto ToTask(Awaitable awaitable) -> Task<decltype(awaitable.await_resume())> {
    co_return co_await awaitable;
}

// The awaiters behind the functions above; used right away, never stored.
namespace Detail {

// Resumes once the frame counter reaches a target frame.
class FrameCountWait : public FrameWait {
public:
    FrameCountWait(int frames, FramePhase phase, CancellationToken token);
    bool await_ready() { return CanceledBeforeStart(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const { Finish(); }
    bool Poll() override;

private:
    int frames_;
    std::int64_t target_ = 0;
};

// Resumes at the next run of a phase; can skip the wait on the main thread.
class PhaseWait : public FrameWait {
public:
    PhaseWait(FramePhase phase, CancellationToken token, bool readyOnMainThread)
        : FrameWait(phase, std::move(token)), readyOnMainThread_(readyOnMainThread) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) { Start(handle); }
    void await_resume() const { Finish(); }
    bool Poll() override { return true; }

private:
    bool readyOnMainThread_;
};

// Resumes once enough time has passed on the chosen clock.
class DelayWait : public FrameWait {
public:
    DelayWait(int milliseconds, DelayType type, FramePhase phase, CancellationToken token);
    bool await_ready() { return CanceledBeforeStart(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const { Finish(); }
    bool Poll() override;

private:
    double seconds_;
    DelayType type_;
    std::int64_t startFrame_ = 0;
    std::int64_t lastFrame_ = 0;
    std::int64_t dueNanoseconds_ = 0;
    double elapsed_ = 0;
};

// Resumes once a condition reads the wanted value.
class ConditionWait : public FrameWait {
public:
    ConditionWait(std::function<bool()> condition, bool until, FramePhase phase, CancellationToken token);
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) { Start(handle); }
    void await_resume() const { Finish(); }
    bool Poll() override { return condition_() == until_; }

private:
    std::function<bool()> condition_;
    bool until_;
};

// Resumes on a thread-pool worker.
class ThreadPoolSwitch {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { ThreadPool::Instance().Post(handle); }
    void await_resume() const noexcept {}
};

template <typename T> struct IsTaskType : std::false_type {};
template <typename T> struct IsTaskType<Task<T>> : std::true_type { using type = T; };

} // namespace Detail

inline Detail::ThreadPoolSwitch SwitchToThreadPool() {
    return {};
}

namespace Detail {

template <typename R, typename F>
Task<R> RunOnThreadPoolImpl(F fn, CompleteOn completeOn, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    co_await SwitchToThreadPool();
    if (token.IsCancellationRequested()) {
        if (completeOn == CompleteOn::MainThread)
            co_await SwitchToMainThread();
        throw OperationCanceledException(token);
    }
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    try {
        if constexpr (IsTaskType<std::invoke_result_t<F&>>::value) {
            if constexpr (std::is_void_v<R>) {
                co_await fn();
                result.emplace(true);
            } else {
                result.emplace(co_await fn());
            }
        } else if constexpr (std::is_void_v<R>) {
            fn();
            result.emplace(true);
        } else {
            result.emplace(fn());
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (completeOn == CompleteOn::MainThread)
        co_await SwitchToMainThread();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*result);
}

} // namespace Detail

template <typename F> auto RunOnThreadPool(F fn, CompleteOn completeOn, CancellationToken token) {
    using Invoked = std::invoke_result_t<F&>;
    using R = typename std::conditional_t<Detail::IsTaskType<Invoked>::value, Detail::IsTaskType<Invoked>,
                                          std::type_identity<Invoked>>::type;
    return Detail::RunOnThreadPoolImpl<R>(std::move(fn), completeOn, std::move(token));
}

} // namespace Engine
