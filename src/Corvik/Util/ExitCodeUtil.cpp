// Native statuses as exceptions.
#include "src/Corvik/Util/ExitCodeUtil.h"

#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Exceptions/CorvikException.h"

#include <vector>

namespace Corvik::Util {

void ExitCodeUtil::ThrowIfFailed(std::int64_t status) {
    if (status >= 0) {
        return;
    }
    if (status == Exceptions::EntityNotFoundException::Code) {
        throw Exceptions::EntityNotFoundException();
    }
    // The text of this failure, taken before any other call on this thread can clear it.
    throw Exceptions::CorvikException(status, LastNativeError());
}

std::string ExitCodeUtil::LastNativeError() {
    try {
        std::uint64_t needed = 0;
        char small[256];
        std::int64_t status = Binding::BindingC::GetLastError(small, sizeof small, &needed);
        if (status >= 0) {
            return std::string(small, static_cast<size_t>(status));
        }
        std::vector<char> buffer(needed);
        status = Binding::BindingC::GetLastError(buffer.data(), buffer.size(), &needed);
        return status >= 0 ? std::string(buffer.data(), static_cast<size_t>(status)) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Corvik::Util
