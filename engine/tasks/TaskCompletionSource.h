// Engine::TaskCompletionSource: a Task completed by hand, from callbacks or other threads.
#pragma once

#include "engine/tasks/Task.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

// The producer side of a Task. A handle: copies complete the same task. The
// first completion wins; the Try forms report whether theirs did, the others
// throw InvalidOperationException when the task was already complete. The
// awaiting continuations run inline in the completing call, on its thread.
// A source dropped without completing leaves its task pending. Thread-safe.
template <typename T = void> class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<Detail::TaskState<T>>()) {}

    Engine::Task<T> Task() const { return Engine::Task<T>(state_); }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) { return state_->TrySetResult(std::move(value)); }
    bool TrySetResult() requires std::is_void_v<T> { return state_->TrySetResult(); }
    // An OperationCanceledException makes the task Canceled, any other exception Faulted.
    bool TrySetException(std::exception_ptr error) { return state_->TrySetException(std::move(error)); }
    bool TrySetCanceled(CancellationToken token = {}) { return state_->TrySetCanceled(token); }

    template <typename U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) { Check(TrySetResult(std::move(value))); }
    void SetResult() requires std::is_void_v<T> { Check(TrySetResult()); }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    void SetCanceled(CancellationToken token = {}) { Check(TrySetCanceled(std::move(token))); }

private:
    static void Check(bool completed) {
        if (!completed)
            throw InvalidOperationException("The task has already completed.");
    }
    std::shared_ptr<Detail::TaskState<T>> state_;
};

} // namespace Engine
