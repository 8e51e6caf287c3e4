// Failures, last-error texts and handle checks of the C boundary.
#include "native/sonvare/core/Boundary.h"

namespace Sonvare::Native {

namespace {
// The thread's last error text. A thread's thread-locals are destroyed before it ends, and the
// main thread's before the static destructors run at exit: a call from such a destructor then
// finds gone set and keeps no text, instead of writing into a destroyed string.
thread_local bool gone = false; // trivially destructible: readable to the thread's very end
struct ErrorText {
    std::string text;
    ~ErrorText() { gone = true; }
};
thread_local ErrorText lastError;
} // namespace

void Fail(int64_t status, const std::string& message) {
    throw Error(status, message);
}

void SetLastError(std::string message) {
    if (!gone)
        lastError.text = std::move(message);
}

std::string LastError() {
    return gone ? std::string() : lastError.text;
}

Object* ExpectAny(SonvareHandle handle) {
    if (handle == nullptr)
        return nullptr;
    if (!Object::KindOf(handle))
        Fail(SONVARE_E_INVALID_ARGUMENT, "not a live libSonvare handle");
    return static_cast<Object*>(handle);
}

} // namespace Sonvare::Native
