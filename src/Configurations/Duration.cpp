// Duration's text form and its parsing.
#include "src/Configurations/Duration.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <limits>

namespace Configurations {

namespace {

// The refused text is quoted whole up to this length, then cut (a config value may be huge).
constexpr std::size_t QuotedLength = 64;

std::string Quoted(std::string_view text) {
    return text.size() <= QuotedLength ? std::string(text) : std::string(text.substr(0, QuotedLength)) + "...";
}

[[noreturn]] void Refuse(std::string_view text) {
    throw ArgumentException("fail to parse arguments: " + Quoted(text));
}

[[noreturn]] void OutOfRange(std::string_view text) {
    throw DurationOutOfRangeException(
        fmt::format("fail to parse arguments: {} (more than {} seconds)", Quoted(text), Duration::MaxSeconds));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only digits, so that from_chars' range error is the only way the number can fail.
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// The whole text as a 64-bit integer, blanks around and a sign allowed.
std::optional<std::int64_t> ReadInteger(std::string_view text) {
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Duration Duration::FromInteger(std::int64_t seconds) {
    if (seconds < 0) {
        Refuse(std::to_string(seconds));
    }
    if (seconds > MaxSeconds) {
        OutOfRange(std::to_string(seconds));
    }
    return Duration(seconds);
}

bool Duration::CanParse(std::string_view text) {
    // Each unit in turn takes the run of digits before it when that run ends in its letter; the
    // runs cannot overlap, so this single pass decides what the anchored form would.
    std::size_t at = 0;
    for (char unit : {'d', 'h', 'm', 's'}) {
        std::size_t end = at;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        if (end < text.size() && text[end] == unit) {
            at = end + 1;
        }
    }
    return at == text.size();
}

Duration Duration::FromText(std::string_view text) {
    if (!CanParse(text)) {
        Refuse(text);
    }
    std::int64_t total = 0;
    std::string digits;
    for (char c : text) {
        std::int64_t unit = 0;
        switch (c) {
        case 's': case 'S': unit = 1; break;
        case 'm': case 'M': unit = 60; break;
        case 'h': case 'H': unit = 3600; break;
        case 'd': case 'D': unit = 86400; break;
        default: digits += c; continue;
        }
        const auto value = ReadInteger(digits);
        if (!value) {
            if (!digits.empty() && AllDigits(digits)) {
                OutOfRange(text);
            }
            throw FormatException(fmt::format("The input string '{}' was not in a correct format.", digits));
        }
        // Each part and the running total stay at or below MaxSeconds, so nothing can overflow.
        if (*value > MaxSeconds / unit || total > MaxSeconds - *value * unit) {
            OutOfRange(text);
        }
        total += *value * unit;
        digits.clear();
    }
    return Duration(total);
}

std::optional<Duration> Duration::TryParse(std::string_view text) {
    if (const auto seconds = ReadInteger(text)) {
        return FromInteger(*seconds);
    }
    {
        // A whole number too large for 64 bits is out of range, not some other text.
        std::string_view digits = text;
        while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) {
            digits.remove_prefix(1);
        }
        while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) {
            digits.remove_suffix(1);
        }
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        if (!digits.empty() && AllDigits(digits)) {
            OutOfRange(text);
        }
    }
    if (CanParse(text)) {
        return FromText(text);
    }
    return std::nullopt;
}

std::string Duration::ToString() const {
    std::string out;
    std::int64_t rest = Seconds;
    for (const auto& [size, unit] : {std::pair<std::int64_t, char>{86400, 'd'}, {3600, 'h'}, {60, 'm'}, {1, 's'}}) {
        const std::int64_t part = rest / size;
        rest %= size;
        if (part != 0) {
            out += fmt::format("{}{}", part, unit);
        }
    }
    return out;
}

} // namespace Configurations
