// Duration's text form and its parsing.
#include "src/Configurations/Duration.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <regex>

namespace Configurations {

namespace {

[[noreturn]] void Refuse(std::string_view text) {
    throw ArgumentException("fail to parse arguments: " + std::string(text));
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
    return Duration(seconds);
}

bool Duration::CanParse(std::string_view text) {
    static const std::regex pattern(R"(^(\d*d)?(\d*h)?(\d*m)?(\d*s)?$)");
    return std::regex_match(text.begin(), text.end(), pattern);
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
            throw FormatException(fmt::format("The input string '{}' was not in a correct format.", digits));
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
