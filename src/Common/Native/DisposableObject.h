// Common::Native::DisposableObject: the dispose-once base of objects that hold resources.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace Common::Native {

// Base of objects with an explicit, idempotent Dispose() that also release when dropped.
//
// The first Dispose() (or the destructor, when nothing disposed the object before) marks the object
// disposed and, when it owns its resources (IsEnabledDispose), runs DisposeManaged() (explicit
// Dispose only) and DisposeUnmanaged(). Only the first call, from whichever thread, does anything.
// An object made with isEnabledDispose false borrows its resources: disposing only marks it disposed.
//
// A destructor cannot reach the overrides of a derived class, so the destructor of this base runs
// only this base's release. A derived class whose DisposeUnmanaged() override releases something of
// its own calls Finalize() from its destructor (or keeps that resource in an RAII member).
// Not copyable or movable: the object's identity is what is disposed.
class DisposableObject {
public:
    DisposableObject() : DisposableObject(true) {}
    explicit DisposableObject(bool isEnabledDispose) : isEnabledDispose_(isEnabledDispose) {}
    virtual ~DisposableObject();
    DisposableObject(const DisposableObject&) = delete;
    DisposableObject& operator=(const DisposableObject&) = delete;

    // Releases the resources on the first call; later calls do nothing. Exceptions of the hooks
    // reach the caller (the object stays disposed).
    void Dispose() { Dispose(true); }
    // True once a dispose has started.
    bool IsDisposed() const { return isDisposed_.load(std::memory_order_acquire); }
    // True when the object owns its resources; false for a borrowing object.
    bool IsEnabledDispose() const { return isEnabledDispose_; }
    // Throws ObjectDisposedException when disposed, with the message
    // "Accessing disposed object of type {type}. Object Hash: {hash in upper-case hex}, ".
    void ThrowIfDisposed() const;
    // The demangled name of the object's dynamic type, with its namespaces.
    std::string FullTypeName() const;
    // The hash code written into the disposed message; the object's address by default.
    virtual std::size_t HashCode() const;

protected:
    // The one release: only the first call goes on; it sets IsDisposed and, when the object owns its
    // resources, calls DisposeManaged() when disposing is true, then DisposeUnmanaged().
    void Dispose(bool disposing);
    // The release of a dropped object, for destructors: Dispose(false); an exception is logged.
    void Finalize() noexcept;
    // Releases other disposable objects held by this one; only on an explicit Dispose().
    virtual void DisposeManaged() {}
    // Releases native resources; frees AllocatedMemory. Overrides call the base last.
    virtual void DisposeUnmanaged();

    void SetIsDisposed(bool disposed) { isDisposed_.store(disposed, std::memory_order_release); }
    // An optional block from std::malloc, freed by DisposeUnmanaged(); null for none.
    void* AllocatedMemory() const { return allocatedMemory_; }
    void SetAllocatedMemory(void* block) { allocatedMemory_ = block; }

private:
    std::atomic<bool> disposeSignaled_{false};
    std::atomic<bool> isDisposed_{false};
    bool isEnabledDispose_;
    void* allocatedMemory_ = nullptr;
};

} // namespace Common::Native
