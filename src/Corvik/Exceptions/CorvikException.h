// Corvik::Exceptions: the exceptions a failed libCorvik status becomes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Corvik::Exceptions {

// A negative libCorvik status; the message is "error code: {status}", followed by ": " and the
// library's own text of the failure (SQLite's "file is not a database") when there is one.
class CorvikException : public std::runtime_error {
public:
    explicit CorvikException(std::int64_t errorCode, const std::string& detail = {})
        : std::runtime_error("error code: " + std::to_string(errorCode) + (detail.empty() ? "" : ": " + detail)),
          errorCode_(errorCode), detail_(detail) {}

    // The library's text of the failure; empty when it gave none.
    const std::string& Detail() const { return detail_; }

    std::int64_t ErrorCode() const { return errorCode_; }
    void SetErrorCode(std::int64_t errorCode) { errorCode_ = errorCode; }

private:
    std::int64_t errorCode_;
    std::string detail_;
};

// The status -10001: the entity asked for does not exist (a missing key, an unknown id).
class EntityNotFoundException : public CorvikException {
public:
    static constexpr std::int64_t Code = -10001;
    EntityNotFoundException() : CorvikException(Code) {}
};

} // namespace Corvik::Exceptions
