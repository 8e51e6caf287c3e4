// Scanning number texts into digits and a decimal scale, and the conversions from them.
#include "src/Common/Util/InvariantNumber.h"

#include "src/Common/Util/WhiteSpace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace Common::Util {

namespace {

// Reads numbers from text under style flags and writes doubles as short text, independent of the
// process locale. Scan reduces decimal text to a sign, significant digits and a scale, and both
// ParseFloating and ParseInteger work from that result; ScanHex serves hexadecimal integers. Text
// that cannot be accepted yields no value instead of an exception. FormatDouble goes the other way
// with the same picture of digits and scale.
constexpr std::string_view CurrencySymbol = "\xC2\xA4";

bool Has(NumberStyles styles, NumberStyles flag) {
    return (styles & flag) != NumberStyles::None;
}
bool IsWhite(char c) {
    // The space and the characters from tab to carriage return, codes 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number as read: value = ±0.digits × 10^scale, digits without leading or trailing zeros.
struct Scanned {
    bool negative = false;
    std::string digits;
    // "12.5" gives digits "125" and scale 2, and "0.005" gives "5" and scale -2. Zero has no
    // digits at all.
    std::int64_t scale = 0;
};

// Lets a text that still carries its terminator or zero padding pass. An empty rest passes too.
bool OnlyNulsFrom(std::string_view text, std::size_t p) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(p), text.end(),
                       [](char c) { return c == '\0'; });
}

std::optional<Scanned> Scan(std::string_view text, NumberStyles styles) {
    Scanned number;
    const std::size_t n = text.size();
    std::size_t p = 0;
    // Past the end this gives a zero byte, which matches no branch of the loops below, so they
    // stop there.
    auto at = [&](std::size_t i) { return i < n ? text[i] : '\0'; };
    // The symbol takes two bytes and is therefore matched as a prefix. Limiting the index to n
    // keeps substr from throwing.
    auto currencyAt = [&](std::size_t i) { return text.substr(std::min(i, n)).starts_with(CurrencySymbol); };
    bool sign = false, parens = false, currency = false, digitsSeen = false, decimal = false;
    bool currencyAllowed = Has(styles, NumberStyles::AllowCurrencySymbol);

    // Leading white space, sign or "(" and currency symbol. No white space may follow a sign unless a
    // currency symbol came with it ("-¤ 5" but not "- 5").
    while (true) {
        const char ch = at(p);
        const bool eatWhite =
            p < n && IsWhite(ch) && Has(styles, NumberStyles::AllowLeadingWhite) && !(sign && !currency);
        if (eatWhite) {
            ++p;
        } else if (Has(styles, NumberStyles::AllowLeadingSign) && !sign && (ch == '+' || ch == '-')) {
            sign = true;
            number.negative = ch == '-';
            ++p;
        } else if (ch == '(' && Has(styles, NumberStyles::AllowParentheses) && !sign) {
            // Parentheses stand for a minus and use up the one sign, so "(5)" is -5 while "(-5)"
            // is refused.
            sign = parens = true;
            number.negative = true;
            ++p;
        } else if (currencyAllowed && currencyAt(p)) {
            currency = true;
            // One symbol is allowed for the whole number, so one before the digits rules out
            // another after them.
            currencyAllowed = false;
            p += CurrencySymbol.size();
        } else {
            break;
        }
    }

    // Digits with an optional decimal point and thousands separators before it.
    while (true) {
        // Group sizes are not checked: after the first digit and before the point a comma is
        // simply skipped, so "1,2,3" reads as 123.
        const char ch = at(p);
        if (p < n && IsDigit(ch)) {
            digitsSeen = true;
            // Leading zeros are not stored. Before the point they change nothing; after it each
            // one lowers the scale, because the first significant digit moves further right.
            if (ch != '0' || !number.digits.empty()) {
                number.digits.push_back(ch);
                if (!decimal)
                    ++number.scale;
            } else if (decimal) {
                --number.scale;
            }
        } else if (ch == '.' && Has(styles, NumberStyles::AllowDecimalPoint) && !decimal) {
            decimal = true;
        } else if (ch == ',' && Has(styles, NumberStyles::AllowThousands) && digitsSeen && !decimal) {
        } else {
            break;
        }
        ++p;
    }
    // A lone sign or point ends here, while "0" goes on with an empty digit string.
    if (!digitsSeen)
        return std::nullopt;

    // Exponent; an "e" without digits after it is not part of the number.
    if (Has(styles, NumberStyles::AllowExponent) && (at(p) == 'e' || at(p) == 'E')) {
        // q looks ahead while p stays on the "e". In "5e+" p never moves on, and the check for
        // leftover text then refuses the whole.
        std::size_t q = p + 1;
        const bool negativeExponent = at(q) == '-';
        if (at(q) == '+' || at(q) == '-')
            ++q;
        if (q < n && IsDigit(at(q))) {
            std::int64_t exponent = 0;
            // The cap of 1000000 keeps a long run of exponent digits from overflowing, yet all of
            // them are consumed.
            for (; q < n && IsDigit(at(q)); ++q)
                exponent = std::min<std::int64_t>(exponent * 10 + (at(q) - '0'), 1'000'000);
            // An exponent only shifts the scale: "1.5e3" has digits "15" and scale 1 + 3 = 4,
            // which is 0.15 × 10^4.
            number.scale += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }

    // Trailing white space, sign, ")" and currency symbol.
    while (true) {
        const char ch = at(p);
        if (p < n && IsWhite(ch) && Has(styles, NumberStyles::AllowTrailingWhite)) {
            ++p;
        } else if (Has(styles, NumberStyles::AllowTrailingSign) && !sign && (ch == '+' || ch == '-')) {
            // Reached only when no sign or parenthesis came before the digits, so "-5-" is
            // refused.
            sign = true;
            number.negative = ch == '-';
            ++p;
        } else if (ch == ')' && parens) {
            // Marks the pair as closed. A parenthesis still open, or a second ")", fails the check
            // after the loop.
            parens = false;
            ++p;
        } else if (currencyAllowed && currencyAt(p)) {
            currencyAllowed = false;
            p += CurrencySymbol.size();
        } else {
            break;
        }
    }
    if (parens || !OnlyNulsFrom(text, p))
        return std::nullopt;

    // Zeros at the end add nothing to 0.digits, so the scale stays: "500" becomes "5" with scale
    // 3. ParseInteger needs this to accept "5.0", whose scale 1 then covers its single digit.
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    return number;
}

// Hexadecimal digits with white space around, as the low bits bits of an unsigned value.
std::optional<std::uint64_t> ScanHex(std::string_view text, NumberStyles styles, int bits) {
    const std::size_t n = text.size();
    std::size_t p = 0;
    if (Has(styles, NumberStyles::AllowLeadingWhite))
        while (p < n && IsWhite(text[p]))
            ++p;
    // Shifting a 64-bit one by 64 places is undefined, so the full width gets its limit directly.
    const std::uint64_t limit = bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (1ull << bits) - 1;
    std::uint64_t value = 0;
    const std::size_t start = p;
    for (; p < n; ++p) {
        const char c = text[p];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        // In "0x1F" the digits end at the "x", and the leftover text makes the result empty.
        if (digit < 0)
            break;
        // Refuses a digit that would push bits out at the top: with 32 bits, a value above
        // 0x0FFFFFFF has no room for another. Leading zeros keep value at 0 and may be as many as
        // they like.
        if (value > (limit >> 4))
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    if (p == start)
        return std::nullopt;
    if (Has(styles, NumberStyles::AllowTrailingWhite))
        while (p < n && IsWhite(text[p]))
            ++p;
    if (!OnlyNulsFrom(text, p))
        return std::nullopt;
    return value;
}

// Folds only the ASCII letters, which is enough for the two words compared here.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// "Infinity", "-Infinity", "NaN" and their signed forms.
template <typename T> std::optional<T> ParseSymbol(std::string_view text) {
    // The style flags do not reach this function, so white space around the words and a sign are
    // accepted under any decimal style.
    std::string_view t = TrimWhiteSpace(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (EqualsIgnoreCase(t, "Infinity"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    // A sign before NaN is accepted and dropped.
    if (EqualsIgnoreCase(t, "NaN"))
        return std::numeric_limits<T>::quiet_NaN();
    return std::nullopt;
}

template <typename T> std::optional<T> ParseFloating(std::string_view text, NumberStyles styles) {
    if (Has(styles, NumberStyles::AllowHexSpecifier))
        return std::nullopt;
    const std::optional<Scanned> number = Scan(text, styles);
    if (!number)
        return ParseSymbol<T>(text);
    // Zero keeps its sign, so "-0" gives negative zero.
    const T zero = number->negative ? -T(0) : T(0);
    if (number->digits.empty())
        return zero;
    // 0.d1d2…dn × 10^scale = d1d2…dn × 10^(scale - n); scales this far out are 0 or infinity anyway.
    const std::int64_t scale = std::clamp<std::int64_t>(number->scale, -100000, 100000);
    // Rebuilds the number without a point for from_chars: "12.5" has digits "125" and scale 2, so
    // the literal is "125e-1".
    std::string literal = number->digits;
    literal += 'e';
    literal += std::to_string(scale - static_cast<std::int64_t>(number->digits.size()));
    T value{};
    const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    // The error does not tell too large from too small, so the scale decides: 1e999 becomes
    // infinity and 1e-999 becomes 0.
    if (error == std::errc::result_out_of_range)
        value = number->scale > 0 ? std::numeric_limits<T>::infinity() : T(0);
    else if (error != std::errc() || end != literal.data() + literal.size())
        return std::nullopt;
    return number->negative ? -value : value;
}

template <typename T> std::optional<T> ParseInteger(std::string_view text, NumberStyles styles) {
    if (Has(styles, NumberStyles::AllowHexSpecifier)) {
        const auto bits = ScanHex(text, styles, std::numeric_limits<std::make_unsigned_t<T>>::digits);
        if (!bits)
            return std::nullopt;
        // The bits are taken as they are, not checked against the signed range: "FFFFFFFF" read as
        // a 32-bit signed value is -1.
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(*bits));
    }
    const std::optional<Scanned> number = Scan(text, styles);
    if (!number)
        return std::nullopt;
    const auto digitCount = static_cast<std::int64_t>(number->digits.size());
    // Without digits the value is zero, so "-0" is accepted for unsigned types too.
    if (digitCount == 0)
        return T(0);
    // A fraction left over, or more digits than any 64-bit value has.
    if (number->scale < digitCount || number->scale > 20)
        return std::nullopt;
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (std::int64_t i = 0; i < number->scale; ++i) {
        // Positions beyond the stored digits are the zeros that Scan cut off: "500" runs through
        // 5, 0 and 0.
        const std::uint64_t digit = i < digitCount ? static_cast<std::uint64_t>(number->digits[i] - '0') : 0;
        // Tests whether magnitude * 10 + digit would pass Max without computing it, since 20
        // digits can exceed 64 bits.
        if (magnitude > (Max - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (number->negative) {
        if constexpr (std::is_unsigned_v<T>) {
            return std::nullopt; // a negative non-zero value
        } else {
            // A signed type reaches one further below zero than above: 2147483648 against
            // 2147483647 for 32 bits.
            const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
            if (magnitude > limit)
                return std::nullopt;
            // The lowest value is returned directly, because its magnitude does not fit T and so
            // cannot be cast and then negated.
            return magnitude == limit ? std::numeric_limits<T>::min()
                                      : static_cast<T>(-static_cast<T>(magnitude));
        }
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(magnitude);
}

} // namespace

std::optional<double> InvariantNumber::ParseDouble(std::string_view text, NumberStyles styles) {
    return ParseFloating<double>(text, styles);
}

std::optional<float> InvariantNumber::ParseFloat(std::string_view text, NumberStyles styles) {
    return ParseFloating<float>(text, styles);
}

std::optional<std::int32_t> InvariantNumber::ParseInt32(std::string_view text, NumberStyles styles) {
    return ParseInteger<std::int32_t>(text, styles);
}

std::optional<std::int64_t> InvariantNumber::ParseInt64(std::string_view text, NumberStyles styles) {
    return ParseInteger<std::int64_t>(text, styles);
}

std::optional<std::uint32_t> InvariantNumber::ParseUInt32(std::string_view text, NumberStyles styles) {
    return ParseInteger<std::uint32_t>(text, styles);
}

std::optional<std::uint64_t> InvariantNumber::ParseUInt64(std::string_view text, NumberStyles styles) {
    return ParseInteger<std::uint64_t>(text, styles);
}

std::string InvariantNumber::FormatDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss; it is
    // written as "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    // Shortest round-trip digits from the scientific form "d.ddde±x".
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back to the same double,
    // which fit well within the buffer. fabs leaves the sign to the string above.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    // from_chars accepts a minus but no plus, so reading starts after the "+" in "e+15" and at the
    // "-" in "e-05".
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    const int digitCount = static_cast<int>(digits.size());
    const int scale = exponent + 1; // value = 0.digits × 10^scale
    std::string out = sign;
    // Chooses between exponent and plain form. 1e14 has scale 15 and is written out, while 1e15
    // has scale 16 and becomes "1E+15". At the small end 0.0001 has scale -3 and stays plain, and
    // 0.00001 becomes "1E-05". A number with more than 15 digits stays plain as long as its scale
    // does not exceed its digit count.
    if (scale > std::max(digitCount, 15) || scale < -3) {
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // One digit stands before the point here, none in 0.digits, so the exponent is one less
        // than the scale.
        const int shown = scale - 1;
        out += shown < 0 ? "E-" : "E+";
        const std::string magnitude = std::to_string(shown < 0 ? -shown : shown);
        // Pads the exponent to at least two digits: 5 is written as 05, and 300 stays as it is.
        out += std::string(magnitude.size() < 2 ? 2 - magnitude.size() : 0, '0') + magnitude;
    } else if (scale <= 0) {
        // 0.00012 has digits "12" and scale -3, so three zeros go between the point and the
        // digits.
        out += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    } else if (scale >= digitCount) {
        // 1200 has digits "12" and scale 4, so two zeros are appended.
        out += digits + std::string(static_cast<std::size_t>(scale - digitCount), '0');
    } else {
        // The point falls inside the digits: 12.5 has digits "125" and scale 2, which splits into
        // "12" and "5".
        out += digits.substr(0, static_cast<std::size_t>(scale)) + "." +
               digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}

} // namespace Common::Util
