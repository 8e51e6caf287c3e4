// Task state: completion, continuations and the report of unobserved failures.
#include "engine/tasks/Task.h"

#include "engine/tasks/TaskCombinators.h"

namespace Engine {

// Ends a task once, storing its status and any exception, then runs whatever waited for it. Status
// and waiting list change under one mutex, so a continuation is either queued before completion
// and run by the completing thread, or refused and left to its caller. Continuations run after the
// lock is released, so they may use the same task again.
std::string_view ToString(TaskStatus status) {
    switch (status) {
    case TaskStatus::Pending:
        return "Pending";
    case TaskStatus::Succeeded:
        return "Succeeded";
    case TaskStatus::Faulted:
        return "Faulted";
    case TaskStatus::Canceled:
        return "Canceled";
    }
    return "?";
}

namespace Detail {

bool IsCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    // An exception_ptr cannot be inspected in place, so its type is found by rethrowing it;
    // classes derived from OperationCanceledException count too.
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ContinuationList::Run() {
    // A continuation is a coroutine resumption (which keeps its own
    // exceptions) or a library callback; nothing here is expected to throw,
    // but an escape must not stop the other continuations.
    auto runOne = [](std::function<void()>& continuation) {
        try {
            continuation();
        } catch (...) {
            TaskScheduler::ReportUnobservedException(std::current_exception());
        }
    };
    if (first)
        runOne(first);
    for (auto& continuation : rest)
        runOne(continuation);
}

TaskStateBase::~TaskStateBase() {
    if (Status() == TaskStatus::Faulted && !observed_.load(std::memory_order_relaxed))
        TaskScheduler::ReportUnobservedException(error_);
}

void TaskStateBase::RethrowIfFailed() {
    if (Status() == TaskStatus::Succeeded)
        return;
    // The task must be complete here: while it is pending error_ is null, which
    // std::rethrow_exception does not allow. TakeResult checks IsDone() first.
    MarkObserved();
    std::rethrow_exception(error_);
}

bool TaskStateBase::TryAddContinuation(std::function<void()>& continuation) {
    std::lock_guard lock(mutex_);
    if (status_.load(std::memory_order_relaxed) != TaskStatus::Pending)
        return false;
    // Waiters A, B and C are stored as first_ = A and rest_ = {B, C}, and run in that order; a
    // single waiter needs no vector storage.
    if (!first_)
        first_ = std::move(continuation);
    else
        rest_.push_back(std::move(continuation));
    return true;
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
    // A refused continuation has not been moved from, so it can still be called here, on the
    // caller's thread and outside the lock.
    if (!TryAddContinuation(continuation))
        continuation();
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    if (!error)
        throw std::invalid_argument("a task cannot fail with an empty exception");
    // The status must be worked out before the lambda moves error away.
    const TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    return TryComplete(status, [&] { error_ = std::move(error); });
}

bool TaskStateBase::TrySetCanceled(const CancellationToken& token) {
    return TryComplete(TaskStatus::Canceled,
                       [&] { error_ = std::make_exception_ptr(OperationCanceledException(token)); });
}

bool TaskStateBase::FinishFailure(std::exception_ptr error, ContinuationList& out) {
    const TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    return TryFinish(
        status, [&] { error_ = std::move(error); }, out);
}

void RethrowFirstFailure(const std::vector<std::shared_ptr<TaskStateBase>>& states) {
    const TaskStateBase* fault = nullptr;
    const TaskStateBase* cancellation = nullptr;
    for (const auto& state : states) {
        const TaskStatus status = state->Status();
        if (status == TaskStatus::Succeeded)
            continue;
        state->MarkObserved();
        // Canceled, Faulted, Faulted rethrows the second state's error: a fault outranks an
        // earlier cancellation.
        if (status == TaskStatus::Faulted && !fault)
            fault = state.get();
        else if (status == TaskStatus::Canceled && !cancellation)
            cancellation = state.get();
    }
    if (fault)
        std::rethrow_exception(fault->Error());
    if (cancellation)
        std::rethrow_exception(cancellation->Error());
}

} // namespace Detail

} // namespace Engine
