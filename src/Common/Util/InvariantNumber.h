// Common::Util::InvariantNumber: culture-independent reading and writing of number texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Common::Util {

// The parts a number text may have; combine with |. White space is U+0009..U+000D and U+0020;
// the invariant symbols are "+", "-", "." (decimal point), "," (thousands separator) and "¤"
// (currency).
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1u << 0,
    AllowTrailingWhite = 1u << 1,
    AllowLeadingSign = 1u << 2,
    AllowTrailingSign = 1u << 3,
    // "(5)" is -5.
    AllowParentheses = 1u << 4,
    AllowDecimalPoint = 1u << 5,
    // "," anywhere among the integer digits after the first one.
    AllowThousands = 1u << 6,
    // "e" or "E", an optional sign and digits.
    AllowExponent = 1u << 7,
    // One "¤" before or after the number.
    AllowCurrencySymbol = 1u << 8,
    // Hexadecimal digits without a prefix; only white space may be combined with it.
    AllowHexSpecifier = 1u << 9,

    // White space around and a leading sign.
    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    // White space around hexadecimal digits.
    HexNumber = AllowLeadingWhite | AllowTrailingWhite | AllowHexSpecifier,
    // Integer with a decimal point and an exponent.
    Float = Integer | AllowDecimalPoint | AllowExponent,
    // Integer with a trailing sign, a decimal point and thousands separators.
    Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
    // Every part but hexadecimal digits.
    Any = Number | AllowParentheses | AllowExponent | AllowCurrencySymbol,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr NumberStyles operator&(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

// Reads and writes numbers the same way whatever the process locale: the invariant culture of the
// game's data files (charts, stores, colour texts). The whole text must be the number; trailing 0
// bytes are ignored. Nothing here throws: a text that does not match gives no value.
struct InvariantNumber {
    // A double; too large a magnitude gives ±infinity, too small ±0. "Infinity", "-Infinity" and
    // "NaN" are read in any letter case, also with a sign in front. The hexadecimal style gives none.
    static std::optional<double> ParseDouble(std::string_view text, NumberStyles styles = NumberStyles::Any);
    // A single-precision float, rounded once from the text, otherwise as ParseDouble.
    static std::optional<float> ParseFloat(std::string_view text, NumberStyles styles = NumberStyles::Any);
    // Integers: the exact value must be a whole number in range ("1.0" and "1e3" are whole,
    // "1.5" is not). With the hexadecimal style the digits are the type's bit pattern.
    static std::optional<std::int32_t> ParseInt32(std::string_view text,
                                                  NumberStyles styles = NumberStyles::Integer);
    static std::optional<std::int64_t> ParseInt64(std::string_view text,
                                                  NumberStyles styles = NumberStyles::Integer);
    static std::optional<std::uint32_t> ParseUInt32(std::string_view text,
                                                    NumberStyles styles = NumberStyles::Integer);
    static std::optional<std::uint64_t> ParseUInt64(std::string_view text,
                                                    NumberStyles styles = NumberStyles::Integer);

    // The shortest text that reads back as value, in the general form: plain digits for decimal
    // exponents -5 < e < 15 (or up to the digit count), else "1.5E+20" / "1E-05"; "-0", "NaN",
    // "Infinity" and "-Infinity" for the special values.
    static std::string FormatDouble(double value);
};

} // namespace Common::Util
