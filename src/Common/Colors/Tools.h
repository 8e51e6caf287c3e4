// Common::Colors::Tools: the number forms of colour texts and the colour library's error hook.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Common::Colors {

// Reading the numbers of colour texts in the invariant culture.
struct Tools {
    // Hexadecimal digits (no prefix) with white space around, into 32 bits; more bits fail.
    static std::optional<std::uint32_t> TryParseHexToUint(std::string_view text);
    // A number in any number style: white space, sign, decimal point, exponent, thousands
    // separators, parentheses, currency symbol.
    static std::optional<double> TryParseDouble(std::string_view text);
    // A number directly followed by "%", divided by 100 ("50%" is 0.5); nothing may follow the "%".
    static std::optional<double> TryParsePercentage(std::string_view text);
    // An angle in degrees: a number with "deg", "grad" (×0.9), "rad" (×180/π) or "turn" (×360), or a
    // bare number of degrees.
    static std::optional<double> TryParseAngle(std::string_view text);

    // Reports a colour text that could not be read; does nothing unless a handler is installed.
    // The handler runs on the thread that parses.
    static void LogError(std::string_view message);
    // Installs the handler of LogError (none to remove it). Main thread only.
    static void SetErrorHandler(std::function<void(std::string_view)> handler);
};

} // namespace Common::Colors
