// Sonvare::Util::SonvareStateUtil: libSonvare statuses turned into exceptions.
#pragma once

#include <cstdint>
#include <string>

namespace Sonvare::Util {

// The one place where statuses of libSonvare become SonvareException.
struct SonvareStateUtil {
    // The status of a decode that its cancellation context stopped.
    static constexpr int64_t Cancelled = -100;

    // Raises "Sonvare Error: {status}" for a negative status; returns the status otherwise.
    static int64_t ThrowIfFail(int64_t status);
    // The same with the wrapper's own message.
    static int64_t ThrowIfFail(int64_t status, const std::string& message);
};

} // namespace Sonvare::Util
