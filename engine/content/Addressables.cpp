// Addressable load operations: the asynchronous load behind a handle, its blocking completion and release.
#include "engine/content/Addressables.h"

#include <utility>

namespace Engine::Detail {

namespace {

// Carries the outcome of the load into the operation; never fails itself.
Task<void> Drive(std::shared_ptr<AsyncOperation> op, Task<std::shared_ptr<void>> load) {
    std::shared_ptr<void> result;
    std::exception_ptr error;
    try {
        result = co_await std::move(load);
    } catch (...) {
        error = std::current_exception();
    }
    op->Finish(std::move(result), std::move(error));
}

} // namespace

AsyncOperation::AsyncOperation(std::type_index type, std::string key) : type_(type), key_(std::move(key)) {}

bool AsyncOperation::IsReleased() const {
    std::lock_guard lock(mutex_);
    return released_;
}

AsyncOperationStatus AsyncOperation::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::shared_ptr<void> AsyncOperation::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

std::exception_ptr AsyncOperation::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

Task<std::shared_ptr<void>> AsyncOperation::Completion() const {
    std::lock_guard lock(mutex_);
    return completion_.Task();
}

void AsyncOperation::Finish(std::shared_ptr<void> result, std::exception_ptr error) {
    const bool succeeded = !error;
    TaskCompletionSource<std::shared_ptr<void>> completion;
    {
        std::lock_guard lock(mutex_);
        if (released_ || status_ != AsyncOperationStatus::None)
            return;
        status_ = succeeded ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
        result_ = succeeded ? result : nullptr;
        error_ = std::move(error);
        completion = completion_;
    }
    // Outside the lock: awaiting code resumes inline and may use the handle. A release in
    // between has completed the source already, and this does nothing.
    completion.TrySetResult(succeeded ? std::move(result) : nullptr);
}

std::shared_ptr<void> AsyncOperation::WaitForCompletion() {
    {
        std::lock_guard lock(mutex_);
        if (released_)
            return nullptr;
        if (status_ != AsyncOperationStatus::None)
            return result_;
    }
    std::shared_ptr<void> result;
    std::exception_ptr error;
    try {
        result = ContentFolder::Addressable().LoadOrThrow(type_, key_);
    } catch (...) {
        error = std::current_exception();
    }
    Finish(std::move(result), std::move(error));
    // The load under way is not needed any more.
    cancel_.Cancel();
    return Result();
}

void AsyncOperation::Release() {
    TaskCompletionSource<std::shared_ptr<void>> pending;
    {
        std::lock_guard lock(mutex_);
        if (released_)
            return;
        released_ = true;
        result_.reset();
        // A fresh completed source, so that the operation keeps no reference to the asset.
        pending = std::exchange(completion_, TaskCompletionSource<std::shared_ptr<void>>());
        completion_.TrySetResult(nullptr);
    }
    cancel_.Cancel();
    pending.TrySetResult(nullptr);
}

std::shared_ptr<AsyncOperation> StartAddressableLoad(std::type_index type, std::string key) {
    auto op = std::make_shared<AsyncOperation>(type, std::move(key));
    Drive(op, ContentFolder::Addressable().LoadAsync(type, op->Key(), op->Token())).Forget();
    return op;
}

} // namespace Engine::Detail
