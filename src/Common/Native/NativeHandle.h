// Common::Native::NativeHandle: an owned or borrowed native handle that is destroyed at most once.
#pragma once

#include <functional>

namespace Common::Native {

// Destroys a native object through the address of its handle slot, the form of the libraries'
// Destroy entries, which leave the slot zero. The entry's status result, if any, is ignored.
using NativeDestroyFunction = std::function<void(void** handleSlot)>;

// One pointer-sized native handle with the function that destroys it. An owned handle is destroyed
// once, by Reset() or when the NativeHandle is dropped; a null handle is skipped. A borrowed handle
// belongs to someone else and is never destroyed. Move-only.
class NativeHandle {
public:
    NativeHandle() = default;
    // Owns ptr; destroy may also be set later with SetDestroyFunction.
    NativeHandle(void* ptr, NativeDestroyFunction destroy) : ptr_(ptr), destroy_(std::move(destroy)) {}
    // A handle that is never destroyed.
    static NativeHandle Borrow(void* ptr);
    NativeHandle(NativeHandle&& other) noexcept;
    NativeHandle& operator=(NativeHandle&& other) noexcept;
    NativeHandle(const NativeHandle&) = delete;
    NativeHandle& operator=(const NativeHandle&) = delete;
    // Resets the handle; an exception of the destroy function is logged.
    ~NativeHandle();

    void* Get() const { return ptr_; }
    // The slot itself, for Create entries that fill the caller's slot.
    void** Slot() { return &ptr_; }
    bool IsOwned() const { return owned_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void SetDestroyFunction(NativeDestroyFunction destroy) { destroy_ = std::move(destroy); }

    // Destroys an owned, non-null handle and leaves the slot null (also when destroying throws,
    // whose exception then reaches the caller). An owned handle without a destroy function is
    // dropped with a warning in the log.
    void Reset();
    // Gives up the handle without destroying it.
    void* Release();

private:
    void* ptr_ = nullptr;
    NativeDestroyFunction destroy_;
    bool owned_ = true;
};

} // namespace Common::Native
