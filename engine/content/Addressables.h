// Engine::Addressables: content addressed by key from the addressable folder, loaded through checkable
// operation handles.
#pragma once

#include "engine/content/ContentFolder.h"
#include "engine/content/Resources.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace Engine {

// Where an addressable load stands.
enum class AsyncOperationStatus {
    None,      // still loading, or the handle is not valid
    Succeeded, // Result() holds the asset
    Failed,    // OperationException() says why
};

namespace Detail {

// The shared state of one addressable load, seen through all copies of its handle. Thread-safe.
class AsyncOperation {
public:
    AsyncOperation(std::type_index type, std::string key);
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsReleased() const;
    AsyncOperationStatus Status() const;
    std::shared_ptr<void> Result() const;
    std::exception_ptr Error() const;
    // Completes when the load ends or the operation is released; yields the asset or nullptr.
    Task<std::shared_ptr<void>> Completion() const;
    // Finishes the load on this thread when it has not ended yet; returns the asset or nullptr.
    std::shared_ptr<void> WaitForCompletion();
    void Release();

    // Records the outcome once; ignored after the first outcome or a release.
    void Finish(std::shared_ptr<void> result, std::exception_ptr error);
    CancellationToken Token() const { return cancel_.Token(); }
    std::type_index Type() const { return type_; }
    const std::string& Key() const { return key_; }

private:
    const std::type_index type_;
    const std::string key_;
    mutable std::mutex mutex_;
    bool released_ = false;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::shared_ptr<void> result_;
    std::exception_ptr error_;
    TaskCompletionSource<std::shared_ptr<void>> completion_;
    CancellationTokenSource cancel_;
};

// Starts the asynchronous load of key as type from the addressable folder.
std::shared_ptr<AsyncOperation> StartAddressableLoad(std::type_index type, std::string key);

} // namespace Detail

// A handle on one addressable load. Copies share the load. Valid from LoadAssetAsync until
// Release (of any copy); a default-made handle is never valid. An invalid handle reads as not
// done, status None, no result and no exception. The handle keeps its asset alive until released.
template <typename T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;

    bool IsValid() const { return op_ && !op_->IsReleased(); }
    bool IsDone() const { return Status() != AsyncOperationStatus::None; }
    AsyncOperationStatus Status() const { return IsValid() ? op_->Status() : AsyncOperationStatus::None; }
    // The asset once the load succeeded, else nullptr.
    std::shared_ptr<T> Result() const {
        return IsValid() ? std::static_pointer_cast<T>(op_->Result()) : nullptr;
    }
    // Why the load failed (ResourceNotFoundException, InvalidResourcePathException,
    // ResourceLoadException), else nullptr.
    std::exception_ptr OperationException() const { return IsValid() ? op_->Error() : nullptr; }

    // A task that completes when the load ends: on the main thread, or on the thread that called
    // WaitForCompletion (at once for a default-made handle). Awaiting it never throws: it yields the asset,
    // or nullptr when the load failed or the handle was released first; read Status() and
    // OperationException() for the reason.
    Engine::Task<std::shared_ptr<T>> Task() const {
        if (!op_)
            return Engine::Task<std::shared_ptr<T>>::FromResult(std::shared_ptr<T>());
        return Cast(op_->Completion());
    }
    // Blocks until the load has ended, loading on this thread when it is still under way, and
    // returns Result(). nullptr for an invalid handle.
    std::shared_ptr<T> WaitForCompletion() const {
        return IsValid() ? std::static_pointer_cast<T>(op_->WaitForCompletion()) : nullptr;
    }
    // Gives the load back: the handle and its copies become invalid, a load still under way is
    // cancelled, and the asset is no longer held by the handle. Releasing again does nothing.
    void Release() {
        if (op_)
            op_->Release();
    }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) {
        return a.op_ == b.op_;
    }

private:
    friend class Addressables;
    explicit AsyncOperationHandle(std::shared_ptr<Detail::AsyncOperation> op) : op_(std::move(op)) {}
    static Engine::Task<std::shared_ptr<T>> Cast(Engine::Task<std::shared_ptr<void>> completion) {
        co_return std::static_pointer_cast<T>(co_await std::move(completion));
    }

    std::shared_ptr<Detail::AsyncOperation> op_;
};

// Addressable content: files under $ORVANE_ADDRESSABLES_DIR, by default the "addressables" folder
// of the built-in content root, addressed by key with the content path rules. Besides the
// handle-based LoadAssetAsync it offers the same loads as Resources (Load, LoadOrThrow,
// LoadAsync, LoadAll, Exists, Unload) with the same loaders.
class Addressables : public Detail::TypedContent<Addressables> {
public:
    static ContentFolder& Folder() { return ContentFolder::Addressable(); }

    // Starts loading key as T: reads on the thread pool, completes on the main thread.
    template <typename T>
    static AsyncOperationHandle<T> LoadAssetAsync(std::string key) {
        return AsyncOperationHandle<T>(Detail::StartAddressableLoad(typeid(T), std::move(key)));
    }
    // The same as handle.Release().
    template <typename T>
    static void Release(AsyncOperationHandle<T>& handle) {
        handle.Release();
    }
};

} // namespace Engine
