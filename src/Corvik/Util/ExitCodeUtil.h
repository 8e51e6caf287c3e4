// Corvik::Util::ExitCodeUtil: turns libCorvik statuses into exceptions.
#pragma once

#include <cstdint>
#include <string>

namespace Corvik::Util {

// The one rule for native statuses.
struct ExitCodeUtil {
    // Returns for 0 or more; throws EntityNotFoundException for -10001 and CorvikException for
    // any other negative status.
    static void ThrowIfFailed(std::int64_t status);
    // The native side's text of the last failure on this thread (empty when there is none or
    // the library cannot be reached); for logs, read right after the failed call.
    static std::string LastNativeError();
};

} // namespace Corvik::Util
