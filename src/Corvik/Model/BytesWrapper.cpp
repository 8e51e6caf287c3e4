// Native byte envelopes.
#include "src/Corvik/Model/BytesWrapper.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Model {

using Binding::BindingC;
using Util::ExitCodeUtil;

// Wraps native byte envelopes and copies their content into C++ strings and vectors. A handle is
// either adopted or created here, read through View, and given back through the destroy step that
// the base class receives as a function pointer. A failing native status becomes an exception in
// creating, reading and destroying alike.
void BytesWrapper::DestroyEnvelope(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::GameModelDataEnvelopDestroy(slot));
}

BytesWrapper::BytesWrapper(void* handle) : DisposableNativeObject(handle, true, &DestroyEnvelope) {}

BytesWrapper::BytesWrapper(std::string_view data, bool isEnabledDispose)
    : DisposableNativeObject(nullptr, isEnabledDispose, &DestroyEnvelope) {
    // Empty data goes to the native side as a null pointer with size 0.
    const auto* bytes = data.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(data.data());
    ExitCodeUtil::ThrowIfFailed(BindingC::GameModelBytesWrapperCreate(PtrSlot(), bytes, data.size()));
}

std::string_view BytesWrapper::View() const {
    const char* data = nullptr;
    std::uint64_t size = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::GameModelBytesWrapperCStr(NativePtr(), &data, &size));
    // With size 0 the returned pointer isn't used. Otherwise the view refers to native memory, so
    // the readers copy it before returning.
    return size == 0 ? std::string_view() : std::string_view(data, size);
}

std::string BytesWrapper::GetString() const {
    return std::string(View());
}

std::vector<std::uint8_t> BytesWrapper::GetBytes() const {
    const auto view = View();
    return std::vector<std::uint8_t>(view.begin(), view.end());
}

std::string BytesWrapper::ToString() const {
    return Ptr() == nullptr ? std::string() : GetString();
}

std::string BytesWrapper::TakeString(void* handle) {
    BytesWrapper wrapper(handle);
    // The copy must be made before Dispose, which ends the envelope the bytes come from.
    std::string text = wrapper.GetString();
    wrapper.Dispose();
    return text;
}

std::vector<std::uint8_t> BytesWrapper::TakeBytes(void* handle) {
    BytesWrapper wrapper(handle);
    auto bytes = wrapper.GetBytes();
    wrapper.Dispose();
    return bytes;
}

} // namespace Corvik::Model
