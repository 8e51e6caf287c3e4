// Native number envelopes.
#include "src/Corvik/Model/NumberWrapper.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Model {

using Binding::BindingC;
using Util::ExitCodeUtil;

// Creates a native envelope around one double and reads it back through a status-checked call. It
// shares the byte envelopes' destroy function, and its handle starts null until the native create
// call fills the slot.
NumberWrapper::NumberWrapper(double value, bool isEnabledDispose)
    : DisposableNativeObject(nullptr, isEnabledDispose, &BytesWrapper::DestroyEnvelope) {
    ExitCodeUtil::ThrowIfFailed(BindingC::GameModelNumberWrapperCreate(PtrSlot(), value));
}

double NumberWrapper::GetValue() const {
    double value = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::GameModelNumberWrapperValue(NativePtr(), &value));
    return value;
}

} // namespace Corvik::Model
