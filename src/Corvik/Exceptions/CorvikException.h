// Corvik::Exceptions: the exceptions a failed libCorvik status becomes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Corvik::Exceptions {

// A negative libCorvik status; the message is "error code: {status}".
class CorvikException : public std::runtime_error {
public:
    explicit CorvikException(std::int64_t errorCode)
        : std::runtime_error("error code: " + std::to_string(errorCode)), errorCode_(errorCode) {}

    std::int64_t ErrorCode() const { return errorCode_; }
    void SetErrorCode(std::int64_t errorCode) { errorCode_ = errorCode; }

private:
    std::int64_t errorCode_;
};

// The status -10001: the entity asked for does not exist (a missing key, an unknown id).
class EntityNotFoundException : public CorvikException {
public:
    static constexpr std::int64_t Code = -10001;
    EntityNotFoundException() : CorvikException(Code) {}
};

} // namespace Corvik::Exceptions
