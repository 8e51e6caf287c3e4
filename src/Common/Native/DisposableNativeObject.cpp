// Owning and borrowing wrappers of native handles.
#include "src/Common/Native/DisposableNativeObject.h"

namespace Common::Native {

// Ties one native handle to the dispose-once base; the destroy function is passed on only for an
// owning wrapper, and a borrowed handle ignores it.
DisposableNativeObject::DisposableNativeObject(void* ptr, bool isEnabledDispose,
                                               NativeDestroyFunction destroy)
    : DisposableObject(isEnabledDispose),
      handle_(isEnabledDispose ? NativeHandle(ptr, std::move(destroy)) : NativeHandle::Borrow(ptr)) {}

DisposableNativeObject::~DisposableNativeObject() {
    // Must run here: in the base destructor the virtual call no longer reaches this class's
    // DisposeUnmanaged().
    Finalize();
}

void* DisposableNativeObject::NativePtr() const {
    ThrowIfDisposed();
    return handle_.Get();
}

void DisposableNativeObject::DisposeUnmanaged() {
    handle_.Reset();
    DisposableObject::DisposeUnmanaged();
}

} // namespace Common::Native
