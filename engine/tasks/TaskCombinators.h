// Engine::WhenAll and Engine::WhenAny: waiting for several tasks at once.
#pragma once

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

// The first task to complete among those given to WhenAny, and its position.
template <typename T> struct WhenAnyResult {
    std::size_t Index = 0;
    Task<T> Winner;
};

// Completes when every task has: with the results in the order of the tasks,
// or, once all have finished, with the first fault in that order (else the
// first cancellation). An empty list completes at once.
template <typename T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks);

// The same for tasks of different types: a tuple of their results (void
// results as std::monostate), or nothing when every task is Task<>.
template <typename... Ts>
requires(sizeof...(Ts) > 0) auto WhenAll(Task<Ts>... tasks)
    -> Task<std::conditional_t<(std::is_void_v<Ts> && ...), void,
                               std::tuple<std::conditional_t<std::is_void_v<Ts>, std::monostate, Ts>...>>>;

// Completes, successfully, as soon as one task completes in any status, with
// that task and its index; when several already have, the first in order.
// The others keep running. Throws std::invalid_argument for an empty list.
template <typename T> Task<WhenAnyResult<T>> WhenAny(std::vector<Task<T>> tasks);

// The same for tasks of different types: the index of the first to complete.
template <typename... Ts>
requires(sizeof...(Ts) > 0) Task<std::size_t> WhenAny(Task<Ts>... tasks);

// Implementation.
namespace Detail {

// Waits for a state to complete without observing its outcome.
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::shared_ptr<TaskStateBase> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return state_->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        std::function<void()> continuation = handle;
        return state_->TryAddContinuation(continuation);
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<TaskStateBase> state_;
};

// Rethrows the outcome WhenAll reports for finished states: the first fault in
// order, else the first cancellation; every failure counts as observed.
void RethrowFirstFailure(const std::vector<std::shared_ptr<TaskStateBase>>& states);

template <typename T> using WhenAllElement = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T> WhenAllElement<T> TakeForWhenAll(Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        std::move(task).GetResult();
        return {};
    } else {
        return std::move(task).GetResult();
    }
}

template <typename T> void CheckTasks(const std::vector<Task<T>>& tasks) {
    for (const auto& task : tasks)
        if (!task.IsValid())
            throw InvalidOperationException("WhenAll and WhenAny need valid tasks.");
}

} // namespace Detail

template <typename T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks) {
    Detail::CheckTasks(tasks);
    std::vector<std::shared_ptr<Detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks)
        states.push_back(Detail::TaskAccess::StateOf(task));
    for (const auto& state : states)
        co_await Detail::CompletionAwaiter(state);
    Detail::RethrowFirstFailure(states);
    states.clear();
    if constexpr (std::is_void_v<T>) {
        co_return;
    } else {
        std::vector<T> results;
        results.reserve(tasks.size());
        for (auto& task : tasks)
            results.push_back(std::move(task).GetResult());
        co_return results;
    }
}

template <typename... Ts>
requires(sizeof...(Ts) > 0) auto WhenAll(Task<Ts>... tasks)
    -> Task<std::conditional_t<(std::is_void_v<Ts> && ...), void,
                               std::tuple<std::conditional_t<std::is_void_v<Ts>, std::monostate, Ts>...>>> {
    if ((!tasks.IsValid() || ...))
        throw InvalidOperationException("WhenAll and WhenAny need valid tasks.");
    std::vector<std::shared_ptr<Detail::TaskStateBase>> states{Detail::TaskAccess::StateOf(tasks)...};
    for (const auto& state : states)
        co_await Detail::CompletionAwaiter(state);
    Detail::RethrowFirstFailure(states);
    states.clear();
    if constexpr ((std::is_void_v<Ts> && ...)) {
        co_return;
    } else {
        co_return std::tuple<Detail::WhenAllElement<Ts>...>(Detail::TakeForWhenAll(tasks)...);
    }
}

template <typename T> Task<WhenAnyResult<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty())
        throw std::invalid_argument("WhenAny needs at least one task");
    Detail::CheckTasks(tasks);
    struct Race {
        TaskCompletionSource<WhenAnyResult<T>> winner;
        std::atomic<bool> decided{false};
    };
    auto race = std::make_shared<Race>();
    for (std::size_t i = 0; i < tasks.size() && !race->decided.load(); ++i) {
        // Each continuation holds only the race and its own task's state,
        // so a losing task keeps nothing else alive.
        Detail::TaskAccess::StateOf(tasks[i])->OnCompleted(
            [race, i, state = Detail::TaskAccess::StateOf(tasks[i])]() mutable {
                if (!race->decided.exchange(true))
                    race->winner.TrySetResult(
                        WhenAnyResult<T>{i, Detail::TaskAccess::FromState(std::move(state))});
            });
    }
    return race->winner.Task();
}

template <typename... Ts>
requires(sizeof...(Ts) > 0) Task<std::size_t> WhenAny(Task<Ts>... tasks) {
    if ((!tasks.IsValid() || ...))
        throw InvalidOperationException("WhenAll and WhenAny need valid tasks.");
    struct Race {
        TaskCompletionSource<std::size_t> winner;
        std::atomic<bool> decided{false};
    };
    auto race = std::make_shared<Race>();
    const std::array<std::shared_ptr<Detail::TaskStateBase>, sizeof...(Ts)> states{
        Detail::TaskAccess::StateOf(tasks)...};
    for (std::size_t i = 0; i < states.size() && !race->decided.load(); ++i) {
        states[i]->OnCompleted([race, i] {
            if (!race->decided.exchange(true))
                race->winner.TrySetResult(i);
        });
    }
    return race->winner.Task();
}

} // namespace Engine
