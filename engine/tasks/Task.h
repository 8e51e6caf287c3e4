// Engine::Task: the awaitable result of asynchronous work, written as a C++20 coroutine.
#pragma once

#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Where a task stands. Canceled means it ended with OperationCanceledException.
enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

std::string_view ToString(TaskStatus status);

// Thrown when a task or completion source is used in a way its state forbids
// (reading a pending result, completing twice, awaiting an empty handle).
class InvalidOperationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T = void> class Task;

namespace Detail {
template <typename T> class TaskState;
template <typename T> class TaskPromise;
struct TaskAccess;
} // namespace Detail

// The result of asynchronous work: a C++20 coroutine return type, or the task
// of a TaskCompletionSource.
//
// A coroutine returning Task starts at once and runs on the caller's thread up
// to its first suspension, like a C# async method; an exception it throws is
// kept in the task, never thrown to the caller. The handle shares its state:
// copy it, await it several times or drop it; dropping it never stops the
// coroutine, whose frame frees itself when it finishes.
//
// Threads: `co_await task` resumes the awaiting coroutine inline, on the
// thread that completes the task (tasks completed by the frame scheduler are
// on the main thread already); `co_await task.OnMainThread()` resumes on the
// main thread instead. Awaiting yields the result or rethrows the failure;
// awaiting a temporary (or std::move(task), which leaves that handle empty)
// moves the result out when nothing else shares the task, and is the only way
// to await a move-only result.
//
// A coroutine that is a lambda must not use its captures after its first
// suspension unless the lambda outlives the task: pass data as parameters,
// which live in the coroutine frame.
//
// Owners: a coroutine that is a member function of an engine Object (a
// component, a game object) — or whose first parameter is a reference to one
// — stops with its owner: once the owner is destroyed, every co_await in it
// throws OperationCanceledException instead of resuming normally, so the
// task ends Canceled and the body never runs on with a dead `this`. (A catch
// block in such a coroutine must not touch the owner either.) Pass a pointer
// instead of a reference to opt out.
template <typename T> class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ResultType = T;

    // An empty handle: only IsValid() may be called on it.
    Task() = default;

    bool IsValid() const noexcept { return state_ != nullptr; }
    TaskStatus Status() const { return State().Status(); }
    // True in any final status.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The failure of a faulted or cancelled task, null otherwise. Reading it
    // counts as observing the failure.
    std::exception_ptr Exception() const;

    // The result of a succeeded task; rethrows a failure; throws
    // InvalidOperationException while the task is pending.
    decltype(auto) GetResult() const&;
    decltype(auto) GetResult() &&;

    // Lets the task run unobserved: a failure (not a cancellation) goes to
    // TaskScheduler's unobserved-exception handler.
    void Forget() const;

    // A task that completes like this one, or is cancelled as soon as token
    // is, on the cancelling thread (the work itself goes on; its later failure
    // is still reported if nothing observes it).
    Task WithCancellation(CancellationToken token) const;

    // Awaits the task and resumes on the main thread: inline when it completes
    // there, otherwise in the next Update run of the scheduler.
    auto OnMainThread() const&;
    auto OnMainThread() &&;

    auto operator co_await() const&;
    auto operator co_await() &&;

    template <typename U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value);
    static Task CompletedTask() requires std::is_void_v<T>;
    static Task FromException(std::exception_ptr error);
    template <typename E>
    requires std::is_base_of_v<std::exception, E>
    static Task FromException(E error) { return FromException(std::make_exception_ptr(std::move(error))); }
    static Task FromCanceled(CancellationToken token = {});

    friend bool operator==(const Task& a, const Task& b) { return a.state_ == b.state_; }

private:
    friend class Detail::TaskPromise<T>;
    friend struct Detail::TaskAccess;
    template <typename U> friend class TaskCompletionSource;

    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}
    Detail::TaskState<T>& State() const;

    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {

// True when error holds an OperationCanceledException.
bool IsCancellation(const std::exception_ptr& error);

// Continuations taken from a state when it completes, run after its lock is
// released. An exception escaping one goes to the unobserved-exception handler.
struct ContinuationList {
    std::function<void()> first;
    std::vector<std::function<void()>> rest;
    void Run();
};

// The shared state of a task without its value: status, failure and the
// continuations waiting for completion. Thread-safe.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // Reports a failure nobody observed.
    virtual ~TaskStateBase();

    TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    bool IsDone() const noexcept { return Status() != TaskStatus::Pending; }
    // The failure of a faulted or cancelled task; valid once IsDone().
    const std::exception_ptr& Error() const noexcept { return error_; }
    void MarkObserved() noexcept { observed_.store(true, std::memory_order_relaxed); }
    // Marks the failure observed and rethrows it; does nothing on success.
    void RethrowIfFailed();

    // Adds a continuation run when the task completes; returns false, keeping
    // the continuation with the caller, when it has completed already.
    bool TryAddContinuation(std::function<void()>& continuation);
    // Runs continuation on completion, or at once when the task is complete.
    void OnCompleted(std::function<void()> continuation);

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled(const CancellationToken& token);

protected:
    // Completes the task once: runs store (under the lock) and hands back the
    // continuations to run. Returns false when already complete.
    template <typename Store> bool TryFinish(TaskStatus status, Store&& store, ContinuationList& out) {
        std::lock_guard lock(mutex_);
        if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending)
            return false;
        store();
        status_.store(status, std::memory_order_release);
        out.first = std::move(first_);
        out.rest = std::move(rest_);
        return true;
    }
    template <typename Store> bool TryComplete(TaskStatus status, Store&& store) {
        ContinuationList continuations;
        if (!TryFinish(status, std::forward<Store>(store), continuations))
            return false;
        continuations.Run();
        return true;
    }
    // Publishes a failure stored by a coroutine promise.
    bool FinishFailure(std::exception_ptr error, ContinuationList& out);

    std::exception_ptr error_;

private:
    std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::atomic<bool> observed_{false};
    std::function<void()> first_;
    std::vector<std::function<void()>> rest_;
};

// The shared state of a task with a value.
template <typename T> class TaskState : public TaskStateBase {
public:
    template <typename U> bool TrySetResult(U&& value) {
        return TryComplete(TaskStatus::Succeeded, [&] { value_.emplace(std::forward<U>(value)); });
    }
    // For the coroutine promise: the value, stored before FinishSuccess
    // publishes it.
    void StoreValue(T value) { value_.emplace(std::move(value)); }
    bool FinishSuccess(ContinuationList& out) {
        return TryFinish(
            TaskStatus::Succeeded, [] {}, out);
    }
    using TaskStateBase::FinishFailure;

    // The value of a succeeded task.
    T& Value() { return *value_; }
    // For move-only results: marks the value moved out; true when it already was.
    bool MarkTaken() { return taken_.exchange(true, std::memory_order_acq_rel); }
    bool IsTaken() const { return taken_.load(std::memory_order_acquire); }

private:
    std::optional<T> value_;
    std::atomic<bool> taken_{false};
};

template <> class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult() {
        return TryComplete(TaskStatus::Succeeded, [] {});
    }
    bool FinishSuccess(ContinuationList& out) {
        return TryFinish(
            TaskStatus::Succeeded, [] {}, out);
    }
    using TaskStateBase::FinishFailure;
};

// Reads the result of a complete state: copies it, or moves it out when
// Consume is set and the value is not shared (or is move-only).
template <typename T, bool Consume> decltype(auto) TakeResult(const std::shared_ptr<TaskState<T>>& state) {
    if (!state->IsDone())
        throw InvalidOperationException("The task has not completed yet.");
    state->RethrowIfFailed();
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (!Consume) {
        if (state->IsTaken())
            throw InvalidOperationException("The result of this task has already been moved out.");
        return static_cast<const T&>(state->Value());
    } else if constexpr (!std::is_copy_constructible_v<T>) {
        if (state->MarkTaken())
            throw InvalidOperationException("The result of this task has already been moved out.");
        return T(std::move(state->Value()));
    } else {
        if (state.use_count() == 1)
            return T(std::move(state->Value()));
        return T(state->Value());
    }
}

// The awaiter of `co_await task`.
template <typename T, bool Consume> class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return state_->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        std::function<void()> continuation = handle;
        return state_->TryAddContinuation(continuation);
    }
    auto await_resume() {
        if constexpr (std::is_void_v<T>)
            TakeResult<T, Consume>(state_);
        else
            return T(TakeResult<T, Consume>(state_));
    }

protected:
    std::shared_ptr<TaskState<T>> state_;
};

// The awaiter of `co_await task.OnMainThread()`.
template <typename T, bool Consume> class MainThreadTaskAwaiter : public TaskAwaiter<T, Consume> {
public:
    using TaskAwaiter<T, Consume>::TaskAwaiter;
    bool await_ready() const noexcept { return this->state_->IsDone() && IsMainThread(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        std::function<void()> continuation = [handle] { ResumeOnMainThread(handle); };
        if (this->state_->TryAddContinuation(continuation))
            return true;
        if (IsMainThread())
            return false;
        ResumeOnMainThread(handle);
        return true;
    }

private:
    static void ResumeOnMainThread(std::coroutine_handle<> handle) {
        if (IsMainThread())
            handle.resume();
        else
            TaskScheduler::Post(FramePhase::Update, handle);
    }
};

// The awaiter an awaitable gives: its member or free operator co_await, or itself.
template <typename A> decltype(auto) GetAwaiter(A&& awaitable) {
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); })
        return operator co_await(std::forward<A>(awaitable));
    else
        return std::forward<A>(awaitable);
}

// Wraps every co_await of a coroutine with an owner: once the owner is dead
// the await completes at once or on resumption with OperationCanceledException.
template <typename Awaiter> struct OwnerGuardedAwaiter {
    Awaiter awaiter; // a value, or a reference to an awaiter living in the co_await expression
    const ObjectLife* owner;

    bool OwnerDead() const { return owner && !owner->alive.load(std::memory_order_acquire); }
    bool await_ready() { return OwnerDead() || awaiter.await_ready(); }
    template <typename Promise> auto await_suspend(std::coroutine_handle<Promise> handle) {
        return awaiter.await_suspend(handle);
    }
    decltype(auto) await_resume() {
        if (OwnerDead()) {
            // What the await produced (a value or a failure) is dropped with the owner.
            try {
                awaiter.await_resume();
            } catch (...) {
            }
            throw OperationCanceledException();
        }
        return awaiter.await_resume();
    }
};

// What coroutine promises of every result type share.
template <typename T> class TaskPromiseBase {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}

    std::suspend_never initial_suspend() noexcept { return {}; }

    template <typename A> auto await_transform(A&& awaitable) {
        using Awaiter = decltype(GetAwaiter(std::forward<A>(awaitable)));
        return OwnerGuardedAwaiter<Awaiter>{GetAwaiter(std::forward<A>(awaitable)), owner_.get()};
    }

    // Frees the frame, then completes the task and runs its continuations, so
    // a finished coroutine holds no memory while others resume.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise> void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            Promise& promise = handle.promise();
            std::shared_ptr<TaskState<T>> state = std::move(promise.state_);
            std::exception_ptr error = std::move(promise.error_);
            handle.destroy();
            ContinuationList continuations;
            if (error)
                state->FinishFailure(std::move(error), continuations);
            else
                state->FinishSuccess(continuations);
            state.reset();
            continuations.Run();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { error_ = std::current_exception(); }

protected:
    // The coroutine's engine-object owner ("this" of a member coroutine), or none.
    template <typename Self> void BindOwner(Self& self) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>)
            owner_ = static_cast<const Object&>(self).Life();
    }

    std::shared_ptr<TaskState<T>> state_;
    std::exception_ptr error_;
    std::shared_ptr<ObjectLife> owner_;
};

template <typename T> class TaskPromise : public TaskPromiseBase<T> {
public:
    TaskPromise() = default;
    // A member coroutine gets its object first (so does a function whose first parameter is one).
    template <typename Self, typename... Args> explicit TaskPromise(Self& self, Args&...) { this->BindOwner(self); }
    Task<T> get_return_object() { return Task<T>(this->state_); }
    void return_value(T value) { this->state_->StoreValue(std::move(value)); }
};

template <> class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    TaskPromise() = default;
    template <typename Self, typename... Args> explicit TaskPromise(Self& self, Args&...) { this->BindOwner(self); }
    Task<void> get_return_object() { return Task<void>(this->state_); }
    void return_void() noexcept {}
};

// Access to a task's state for the combinators of this library.
struct TaskAccess {
    template <typename T> static const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task) {
        return task.state_;
    }
    template <typename T> static Task<T> FromState(std::shared_ptr<TaskState<T>> state) {
        return Task<T>(std::move(state));
    }
};

// Completes target like source: copies the value, or passes a move-only one on.
template <typename T> void ForwardOutcome(const std::shared_ptr<TaskState<T>>& source, TaskState<T>& target) {
    switch (source->Status()) {
    case TaskStatus::Succeeded:
        if constexpr (std::is_void_v<T>) {
            target.TrySetResult();
            source->MarkObserved();
        } else if constexpr (std::is_copy_constructible_v<T>) {
            target.TrySetResult(source->Value());
        } else {
            if (!target.IsDone() && !source->MarkTaken())
                target.TrySetResult(std::move(source->Value()));
        }
        break;
    case TaskStatus::Faulted:
    case TaskStatus::Canceled:
        if (target.TrySetException(source->Error()))
            source->MarkObserved();
        break;
    case TaskStatus::Pending:
        break;
    }
}

} // namespace Detail

template <typename T> Detail::TaskState<T>& Task<T>::State() const {
    if (!state_)
        throw InvalidOperationException("The task handle is empty.");
    return *state_;
}

template <typename T> std::exception_ptr Task<T>::Exception() const {
    auto& state = State();
    if (!state.IsDone() || state.Status() == TaskStatus::Succeeded)
        return nullptr;
    state.MarkObserved();
    return state.Error();
}

template <typename T> decltype(auto) Task<T>::GetResult() const& {
    State();
    return Detail::TakeResult<T, false>(state_);
}

template <typename T> decltype(auto) Task<T>::GetResult() && {
    State();
    if constexpr (std::is_void_v<T>)
        Detail::TakeResult<T, true>(state_);
    else
        return T(Detail::TakeResult<T, true>(state_));
}

template <typename T> void Task<T>::Forget() const {
    std::shared_ptr<Detail::TaskState<T>> state = state_;
    if (!state)
        return;
    state->OnCompleted([state] {
        state->MarkObserved();
        if (state->Status() == TaskStatus::Faulted)
            TaskScheduler::ReportUnobservedException(state->Error());
    });
}

template <typename T> Task<T> Task<T>::WithCancellation(CancellationToken token) const {
    State();
    if (!token.CanBeCanceled() || state_->IsDone())
        return *this;
    if (token.IsCancellationRequested())
        return FromCanceled(token);

    struct Link {
        std::shared_ptr<Detail::TaskState<T>> result = std::make_shared<Detail::TaskState<T>>();
        std::mutex mutex;
        CancellationTokenRegistration registration;
    };
    auto link = std::make_shared<Link>();
    {
        auto registration = token.Register([result = link->result, token] { result->TrySetCanceled(token); });
        std::lock_guard lock(link->mutex);
        link->registration = std::move(registration);
    }
    state_->OnCompleted([link, source = state_] {
        Detail::ForwardOutcome(source, *link->result);
        CancellationTokenRegistration registration;
        {
            std::lock_guard lock(link->mutex);
            registration = std::move(link->registration);
        }
        registration.Dispose();
    });
    return Task(link->result);
}

template <typename T> auto Task<T>::OnMainThread() const& {
    static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>,
                  "a move-only result can only be awaited once: use std::move(task).OnMainThread()");
    State();
    return Detail::MainThreadTaskAwaiter<T, false>(state_);
}

template <typename T> auto Task<T>::OnMainThread() && {
    State();
    return Detail::MainThreadTaskAwaiter<T, true>(std::move(state_));
}

template <typename T> auto Task<T>::operator co_await() const& {
    static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>,
                  "a move-only result can only be awaited once: use co_await std::move(task)");
    State();
    return Detail::TaskAwaiter<T, false>(state_);
}

template <typename T> auto Task<T>::operator co_await() && {
    State();
    return Detail::TaskAwaiter<T, true>(std::move(state_));
}

template <typename T> template <typename U>
requires(!std::is_void_v<U>) Task<T> Task<T>::FromResult(U value) {
    auto state = std::make_shared<Detail::TaskState<T>>();
    state->TrySetResult(std::move(value));
    return Task(std::move(state));
}

template <typename T> Task<T> Task<T>::CompletedTask() requires std::is_void_v<T> {
    auto state = std::make_shared<Detail::TaskState<void>>();
    state->TrySetResult();
    return Task(std::move(state));
}

template <typename T> Task<T> Task<T>::FromException(std::exception_ptr error) {
    auto state = std::make_shared<Detail::TaskState<T>>();
    state->TrySetException(std::move(error));
    return Task(std::move(state));
}

template <typename T> Task<T> Task<T>::FromCanceled(CancellationToken token) {
    auto state = std::make_shared<Detail::TaskState<T>>();
    state->TrySetCanceled(token);
    return Task(std::move(state));
}

} // namespace Engine
