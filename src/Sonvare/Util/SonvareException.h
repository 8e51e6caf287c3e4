// Sonvare::Util::SonvareException: a libSonvare entry point reported failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Sonvare::Util {

// A negative libSonvare status. The message is the game's ("Sonvare Error: {status}" unless a wrapper
// names its own); Detail() carries the library's own explanation of the failure, when it had one.
class SonvareException : public std::runtime_error {
public:
    SonvareException(int64_t status, const std::string& message, std::string detail = {})
        : std::runtime_error(message), status_(status), detail_(std::move(detail)) {}
    int64_t Status() const { return status_; }
    const std::string& Detail() const { return detail_; }

private:
    int64_t status_;
    std::string detail_;
};

} // namespace Sonvare::Util
