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
    auto* object = static_cast<Object*>(handle);
    if (object != nullptr && !object->IsObject())
        Fail(SONVARE_E_INVALID_ARGUMENT, "not a libSonvare handle");
    return object;
}

} // namespace Sonvare::Native
