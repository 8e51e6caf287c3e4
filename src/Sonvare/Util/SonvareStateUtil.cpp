// Raising SonvareException for failed statuses, with the library's explanation attached.
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Util/SonvareException.h"

#include <fmt/format.h>

namespace Sonvare::Util {

namespace {

// The calling thread's last failure text from libSonvare ("" when it cannot be had).
std::string NativeDetail() {
    try {
        SonvareHandle text = nullptr;
        if (Binding::BindingC::SonvareGetLastError(&text) < 0 || text == nullptr)
            return {};
        const char* data = nullptr;
        uint64_t size = 0;
        std::string detail;
        if (Binding::BindingC::SonvareGameModelBytesWrapperCStr(text, &data, &size) >= 0 && data != nullptr)
            detail.assign(data, static_cast<std::size_t>(size));
        Binding::BindingC::SonvareGameModelBytesWrapperDestroy(&text);
        return detail;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

int64_t SonvareStateUtil::ThrowIfFail(int64_t status) {
    if (status < 0)
        throw SonvareException(status, fmt::format("Sonvare Error: {}", status), NativeDetail());
    return status;
}

int64_t SonvareStateUtil::ThrowIfFail(int64_t status, const std::string& message) {
    if (status < 0)
        throw SonvareException(status, message, NativeDetail());
    return status;
}

} // namespace Sonvare::Util
