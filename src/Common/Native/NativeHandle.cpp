// Destroy-once ownership of native handles.
#include "src/Common/Native/NativeHandle.h"

#include "engine/core/Log.h"

#include <utility>

namespace Common::Native {

// Moves, resets and gives up one native pointer so that its destroy function runs at most once.
// Each path that lets go of the pointer nulls ptr_, and Reset() skips a null pointer, so a
// moved-from, released or already reset handle has nothing left to destroy. Move assignment and
// the destructor both destroy through Reset().
NativeHandle NativeHandle::Borrow(void* ptr) {
    NativeHandle handle(ptr, nullptr);
    handle.owned_ = false;
    return handle;
}

NativeHandle::NativeHandle(NativeHandle&& other) noexcept
    : ptr_(std::exchange(other.ptr_, nullptr)), destroy_(std::move(other.destroy_)), owned_(other.owned_) {}

NativeHandle& NativeHandle::operator=(NativeHandle&& other) noexcept {
    if (this != &other) {
        try {
            // The old pointer must go first, because its destroy function is overwritten below.
            Reset();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        ptr_ = std::exchange(other.ptr_, nullptr);
        destroy_ = std::move(other.destroy_);
        owned_ = other.owned_;
    }
    return *this;
}

NativeHandle::~NativeHandle() {
    try {
        Reset();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

void NativeHandle::Reset() {
    if (ptr_ == nullptr)
        return;
    if (!owned_) {
        ptr_ = nullptr;
        return;
    }
    if (!destroy_) {
        ptr_ = nullptr;
        Engine::Log::Warning("A native handle was dropped without a destroy function");
        return;
    }
    // The slot is cleared even when the destroy function throws, so nothing is destroyed twice.
    struct ClearSlot {
        void*& slot;
        ~ClearSlot() { slot = nullptr; }
    } clear{ptr_};
    // Gets the slot's address, so the function may null ptr_ itself; clear then writes null once
    // more.
    destroy_(&ptr_);
}

void* NativeHandle::Release() {
    return std::exchange(ptr_, nullptr);
}

} // namespace Common::Native
