// The C boundary of libCorvik: failures as statuses, the thread's last error text.
#include "native/corvik/core/Boundary.h"

#include <cstring>

namespace Corvik::Native {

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

int64_t CopyToBuffer(std::string_view text, char* buffer, uint64_t bufferSize, uint64_t* needed) {
    const uint64_t size = text.size() + 1;
    if (needed != nullptr) {
        *needed = size;
    }
    if (buffer == nullptr || bufferSize < size) {
        Fail(CORVIK_E_BUFFER_TOO_SMALL,
             "buffer of " + std::to_string(bufferSize) + " bytes, " + std::to_string(size) + " needed");
    }
    std::memcpy(buffer, text.data(), text.size());
    std::memset(buffer + text.size(), 0, bufferSize - text.size());
    return static_cast<int64_t>(text.size());
}

} // namespace Corvik::Native
