// Tests of the culture-independent number reader and writer.
#include "src/Common/Util/InvariantNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using Common::Util::InvariantNumber;
using Common::Util::NumberStyles;

// Checks number reading and writing that follows fixed rules for separators and signs. The parsers
// return an optional that is empty when the text breaks the given NumberStyles or, for integers,
// when the value is not whole or does not fit; a floating-point overflow gives infinity instead.
// FormatDouble is tested together with ParseDouble, because its text must read back as the same
// value.
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(InvariantNumberTest, ReadsDoublesInAnyNumberStyle) {
    struct Case {
        std::string text;
        double expected;
    };
    // Commas between whole digits are skipped without checking group sizes, so "1,,2" is 12, and
    // parentheses or a trailing minus negate. One literal is split before its 5 because a
    // hexadecimal escape would otherwise swallow that digit. The explicit length 3 keeps the two
    // trailing NULs, which the reader must tolerate.
    const Case cases[] = {
        {"1", 1},
        {" 1.5 ", 1.5},
        {"\t-2.5\n", -2.5},
        {"+3", 3},
        {"1,234.5", 1234.5},
        {"1,,2", 12},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"2.5e+1", 25},
        {".5", 0.5},
        {"5.", 5},
        {"(2)", -2},
        {"2-", -2},
        {"2 +", 2},
        {"\xC2\xA4"
         "5",
         5},
        {"5 \xC2\xA4", 5},
        {"-\xC2\xA4 5", -5},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.000000000000000000000000000001", 1e-30},
        {std::string("7\0\0", 3), 7},
        {"1e400", Inf},
        {"-1e400", -Inf},
        {"1e-400", 0},
        {"Infinity", Inf},
        {" -infinity ", -Inf},
        {"+INFINITY", Inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = InvariantNumber::ParseDouble(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
    // Negative zero equals zero, so the table's comparison could not see a lost sign; signbit can.
    const auto negativeZero = InvariantNumber::ParseDouble("-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(*negativeZero == 0 && std::signbit(*negativeZero));
    // NaN is unequal even to itself, so these texts cannot join the table above.
    for (const char* nan : {"NaN", "nan", "-NaN", "+NaN"}) {
        const auto value = InvariantNumber::ParseDouble(nan);
        ASSERT_TRUE(value) << nan;
        EXPECT_TRUE(std::isnan(*value)) << nan;
    }
}

TEST(InvariantNumberTest, RefusesTextsThatAreNotWholeNumbers) {
    // A comma may not come before the first digit or after the decimal point, a leading sign must
    // touch its digits although a trailing one may follow a space, and two signs never combine,
    // not even as "(-5)".
    const char* texts[] = {"",   " ",   ".",    "-",        "- 5",     "1 2",  "1..2",  ",1",  "1.2.3",
                           "(5", "5)",  "--5",  "+-1",      "1,2.3,4", "0x10", "1_000", "5%",  "e5",
                           "1e", "1e+", "1.5f", "\xD9\xA1", "Inf",     "NaNa", "(-5)",  "1 e5"};
    for (const char* text : texts)
        EXPECT_FALSE(InvariantNumber::ParseDouble(text).has_value()) << '"' << text << '"';
}

TEST(InvariantNumberTest, StylesLimitWhatIsAccepted) {
    struct Case {
        const char* text;
        NumberStyles styles;
        std::optional<double> expected;
    };
    // Each style admits just what it names: Float has no thousands commas, parentheses or trailing
    // signs, Number has no exponent, and AllowDecimalPoint alone refuses even a leading space.
    // ParseDouble does not read "FF" under HexNumber either.
    const Case cases[] = {
        {"1,000", NumberStyles::Float, std::nullopt},          {"1,000", NumberStyles::Number, 1000},
        {"1e3", NumberStyles::Number, std::nullopt},           {"(1)", NumberStyles::Float, std::nullopt},
        {" 1", NumberStyles::AllowDecimalPoint, std::nullopt}, {"5-", NumberStyles::Float, std::nullopt},
        {"FF", NumberStyles::HexNumber, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvariantNumber::ParseDouble(c.text, c.styles), c.expected) << c.text;
}

TEST(InvariantNumberTest, FloatsAreRoundedOnceFromTheText) {
    // Just above the midpoint between 1 and the next float: a detour through double lands exactly on
    // the midpoint and rounds to even (1.0f).
    EXPECT_EQ(InvariantNumber::ParseFloat("1.00000005960464477550"), std::nextafter(1.0f, 2.0f));
    // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one,
    // 16777216.
    EXPECT_EQ(InvariantNumber::ParseFloat("16777217"), 16777216.0f);
    // This value lies beyond the midpoint between the largest float and 2^128, so it rounds up to
    // infinity.
    EXPECT_EQ(InvariantNumber::ParseFloat("3.4028236e38"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(InvariantNumber::ParseFloat(" 0.1 "), 0.1f);
}

TEST(InvariantNumberTest, IntegersMustBeWholeAndInRange) {
    struct Case {
        const char* text;
        NumberStyles styles;
        // Expectations for both widths are held in 64 bits, because neither 32-bit type can hold
        // both -7 and 4294967295.
        std::optional<std::int64_t> int32;
        std::optional<std::int64_t> uint32;
    };
    constexpr auto Integer = NumberStyles::Integer;
    constexpr auto Any = NumberStyles::Any;
    // Under Any the value must be whole once the exponent is applied: 2.147483647e9 is, 1e-1 is
    // not. Hexadecimal text is a bit pattern, so FFFFFFFF is -1 signed and 4294967295 unsigned.
    // Leading zeros do not count towards its eight digits, and "-0" is valid even when unsigned.
    const Case cases[] = {
        {"42", Integer, 42, 42},
        {" -7 ", Integer, -7, std::nullopt},
        {"-0", Integer, 0, 0},
        {"+255", Integer, 255, 255},
        {"2147483647", Integer, 2147483647, 2147483647},
        {"-2147483648", Integer, -2147483648LL, std::nullopt},
        {"2147483648", Integer, std::nullopt, 2147483648LL},
        {"4294967295", Integer, std::nullopt, 4294967295LL},
        {"4294967296", Integer, std::nullopt, std::nullopt},
        {"0000000000000000000000001", Integer, 1, 1},
        {"1.0", Integer, std::nullopt, std::nullopt},
        {"1,000", Integer, std::nullopt, std::nullopt},
        {"- 1", Integer, std::nullopt, std::nullopt},
        {"1.0", Any, 1, 1},
        {"1.5", Any, std::nullopt, std::nullopt},
        {"1e3", Any, 1000, 1000},
        {"1e-1", Any, std::nullopt, std::nullopt},
        {"0.0e5", Any, 0, 0},
        {"2.147483647e9", Any, 2147483647, 2147483647},
        {"1e10", Any, std::nullopt, std::nullopt},
        {"1,000", Any, 1000, 1000},
        {"(5)", Any, -5, std::nullopt},
        {"FF", NumberStyles::HexNumber, 255, 255},
        {" ff ", NumberStyles::HexNumber, 255, 255},
        {"FFFFFFFF", NumberStyles::HexNumber, -1, 4294967295LL},
        {"0000000FF", NumberStyles::HexNumber, 255, 255},
        {"1FFFFFFFF", NumberStyles::HexNumber, std::nullopt, std::nullopt},
        {"0xFF", NumberStyles::HexNumber, std::nullopt, std::nullopt},
        {"F F", NumberStyles::HexNumber, std::nullopt, std::nullopt},
        {"-1", NumberStyles::HexNumber, std::nullopt, std::nullopt},
        {"", NumberStyles::HexNumber, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto int32 = InvariantNumber::ParseInt32(c.text, c.styles);
        const auto uint32 = InvariantNumber::ParseUInt32(c.text, c.styles);
        EXPECT_EQ(int32 ? std::optional<std::int64_t>(*int32) : std::nullopt, c.int32);
        EXPECT_EQ(uint32 ? std::optional<std::int64_t>(*uint32) : std::nullopt, c.uint32);
    }
}

TEST(InvariantNumberTest, SixtyFourBitLimits) {
    EXPECT_EQ(InvariantNumber::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(InvariantNumber::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(InvariantNumber::ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(InvariantNumber::ParseUInt64("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(InvariantNumber::ParseUInt64("18446744073709551616"), std::nullopt);
    // The digits must be handled as an integer: a double has 53 bits of precision and would round
    // this value to 2^64, which is out of range.
    EXPECT_EQ(InvariantNumber::ParseUInt64("1.8446744073709551615e19", NumberStyles::Any),
              std::numeric_limits<std::uint64_t>::max());
}

TEST(InvariantNumberTest, FormatsTheShortestRoundTripText) {
    struct Case {
        double value;
        const char* text;
    };
    // The notation changes with magnitude: 0.0001 and 1e14 are written out, while 1e-5 and 1e15
    // take an exponent with a sign and at least two digits. 0.30000000000000004 needs all 17
    // digits, since 0.3 would read back as a different double.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-60.0, "-60"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {0.30000000000000004, "0.30000000000000004"},
        {123456789012345680000.0, "1.2345678901234568E+20"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = InvariantNumber::FormatDouble(c.value);
        EXPECT_EQ(text, c.text);
        const auto back = InvariantNumber::ParseDouble(text);
        ASSERT_TRUE(back);
        // A NaN would fail the equality check; its text has been compared above and is known to
        // parse.
        if (!std::isnan(c.value)) {
            EXPECT_EQ(*back, c.value);
        }
    }
}

} // namespace
