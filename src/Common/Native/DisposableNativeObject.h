// Common::Native::DisposableNativeObject: the base of every wrapper of a libCorvik or libSonvare object.
#pragma once

#include "src/Common/Native/DisposableObject.h"
#include "src/Common/Native/INativePtrHolder.h"
#include "src/Common/Native/NativeHandle.h"

namespace Common::Native {

// A disposable wrapper of one native handle. An owning wrapper (isEnabledDispose true) destroys its
// handle exactly once, through the destroy function its derived class sets: on the first Dispose(),
// or in the destructor when it was never disposed; a null handle is skipped. A borrowing wrapper
// (isEnabledDispose false: list elements, accepted IPC clients, envelopes handed back to the native
// side) never destroys its handle. Either kind refuses NativePtr() once disposed.
//
// A derived wrapper either passes the handle to the constructor or fills PtrSlot() from a native
// Create, and sets the destroy function. A wrapper with more to release overrides DisposeUnmanaged()
// (calling this base last) and calls Finalize() from its own destructor.
class DisposableNativeObject : public DisposableObject, public INativePtrHolder {
public:
    // No handle yet; owning.
    DisposableNativeObject() : DisposableNativeObject(nullptr, true) {}
    // No handle yet.
    explicit DisposableNativeObject(bool isEnabledDispose)
        : DisposableNativeObject(nullptr, isEnabledDispose) {}
    // Wraps ptr, owning it when isEnabledDispose is true.
    DisposableNativeObject(void* ptr, bool isEnabledDispose, NativeDestroyFunction destroy = nullptr);
    ~DisposableNativeObject() override;

    // The native handle; throws ObjectDisposedException once disposed.
    void* NativePtr() const override;

protected:
    // Destroys an owned handle and leaves it null, then runs the base release.
    void DisposeUnmanaged() override;
    // The raw handle, without the disposed check, for the wrapper's own operations.
    void* Ptr() const { return handle_.Get(); }
    // The handle slot, for native Create entries that fill it and Destroy entries that clear it.
    void** PtrSlot() { return handle_.Slot(); }
    void SetDestroyFunction(NativeDestroyFunction destroy) { handle_.SetDestroyFunction(std::move(destroy)); }

private:
    NativeHandle handle_;
};

} // namespace Common::Native
