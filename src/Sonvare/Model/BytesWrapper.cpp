// Reading and releasing native texts.
#include "src/Sonvare/Model/BytesWrapper.h"

#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

namespace Sonvare::Model {

using Binding::BindingC::SonvareGameModelBytesWrapperCStr;
using Binding::BindingC::SonvareGameModelBytesWrapperDestroy;
using Util::SonvareStateUtil;

// Leaves ownership of a native text handle to DisposableNativeObject, together with the function
// that destroys it, and copies the text out on request.
BytesWrapper::BytesWrapper(void* handle)
    : DisposableNativeObject(handle, true, [](void** slot) { SonvareGameModelBytesWrapperDestroy(slot); }) {}

BytesWrapper::~BytesWrapper() {
    Finalize();
}

std::string BytesWrapper::GetValue() const {
    void* handle = NativePtr();
    const char* data = nullptr;
    uint64_t size = 0;
    SonvareStateUtil::ThrowIfFail(SonvareGameModelBytesWrapperCStr(handle, &data, &size));
    // A std::string must not be built from a null pointer.
    if (size == 0 || data == nullptr)
        return {};
    // The length is passed along, so zero bytes inside the text are kept and no terminator is
    // needed.
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace Sonvare::Model
