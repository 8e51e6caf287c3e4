// Failures, last-error texts and handle checks of the C boundary.
#include "native/sonvare/core/Boundary.h"

namespace Sonvare::Native {

namespace {
thread_local std::string lastError;
} // namespace

void Fail(int64_t status, const std::string& message) {
    throw Error(status, message);
}

void SetLastError(std::string message) {
    lastError = std::move(message);
}

const std::string& LastError() {
    return lastError;
}

Object* ExpectAny(SonvareHandle handle) {
    if (handle == nullptr)
        return nullptr;
    if (!Object::KindOf(handle))
        Fail(SONVARE_E_INVALID_ARGUMENT, "not a live libSonvare handle");
    return static_cast<Object*>(handle);
}

} // namespace Sonvare::Native
