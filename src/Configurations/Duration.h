// Configurations::Duration: a whole number of seconds written as text such as 20s or 1d2h3m4s.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Configurations {

// Raised for a value that cannot become a Duration; the message is "fail to parse arguments: "
// followed by the value.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Raised when the digits before a unit do not form a number (a unit with no digits, "s").
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for a duration above Duration::MaxSeconds, however it is written.
class DurationOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// A time-out of the configuration.
class Duration {
public:
    // The largest duration: 100 years. Anything at or below it survives ToString and FromText
    // and converts to milliseconds without overflow.
    static constexpr std::int64_t MaxSeconds = 100LL * 365 * 86400;

    Duration() = default;
    explicit Duration(std::int64_t seconds) : Seconds(seconds) {}

    // From an integer: that many seconds; ArgumentException for a negative number,
    // DurationOutOfRangeException above MaxSeconds.
    static Duration FromInteger(std::int64_t seconds);
    // From text: CanParse's form; ArgumentException for any other text, FormatException for a
    // unit without digits.
    static Duration FromText(std::string_view text);
    // Optional d, h, m, s parts in this order, lower-case units only; the empty text matches.
    static bool CanParse(std::string_view text);
    // A whole integer text (seconds; ArgumentException when negative), else CanParse's form;
    // nothing for any other text.
    static std::optional<Duration> TryParse(std::string_view text);

    // The non-zero parts, largest first, no separators: 93784 seconds is "1d2h3m4s"; 0 is "".
    std::string ToString() const;
    std::chrono::seconds ToTimeSpan() const { return std::chrono::seconds(Seconds); }

    bool operator==(const Duration&) const = default;

    std::int64_t Seconds = 0;
};

} // namespace Configurations
