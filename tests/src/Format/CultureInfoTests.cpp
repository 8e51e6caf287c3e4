// Cultures over ICU: names, number formats and date formats.
#include "src/Format/CultureInfo.h"

#include <gtest/gtest.h>

namespace {

using Format::CultureInfo;

struct NumberCase {
    const char* culture;
    double value;
    const char* format;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of NumberCase and uses it to print the
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.culture << " " << c.value << " " << c.format; }

class NumberFormats : public testing::TestWithParam<NumberCase> {};

// The culture is built from its name for the case at hand, so the result does not depend on the
// current culture.
TEST_P(NumberFormats, FollowTheCulture) {
    const auto& c = GetParam();
    EXPECT_EQ(CultureInfo(c.culture).FormatNumber(c.value, c.format), c.expected) << c.culture << " " << c.format;
}

// Digit patterns such as #,##0.0 and letter codes with a precision go through the same call. F2
// writes 1234.50 without grouping, while N1 groups the same value as 1,234.5. P1 multiplies by one
// hundred, so 0.1234 gives 12.3%, and E2 pads the exponent to three digits. The pattern 0 turns
// 2.5 into 3, so this path does not round halves to even as FormatFixed does.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFormats,
                         testing::Values(NumberCase{"en", 3.14159, "0.00", "3.14"},
                                         NumberCase{"fr", 3.14159, "0.00", "3,14"},
                                         NumberCase{"en", 2.5, "0", "3"},
                                         NumberCase{"en", 1234567.891, "#,##0.0", "1,234,567.9"},
                                         NumberCase{"en", 1234.5, "F2", "1234.50"},
                                         NumberCase{"en", 1234.5, "N1", "1,234.5"},
                                         NumberCase{"en", 0.1234, "P1", "12.3%"},
                                         NumberCase{"en", 1052.0329112756, "E2", "1.05E+003"},
                                         NumberCase{"en", 0.25, "G", "0.25"},
                                         NumberCase{"en", 0.1, "", "0.1"}));

TEST(CultureInfo, IntegerFormats) {
    const CultureInfo en("en");
    // The number after D or X is a minimum width filled with zeros: 42 becomes 00042 and 255
    // becomes 00FF.
    EXPECT_EQ(en.FormatNumber(std::int64_t{42}, "D5"), "00042");
    EXPECT_EQ(en.FormatNumber(std::int64_t{255}, "X4"), "00FF");
    EXPECT_EQ(en.FormatNumber(std::int64_t{1234567}, "N0"), "1,234,567");
    EXPECT_EQ(en.ToText(std::int64_t{-7}), "-7");
}

TEST(CultureInfo, DateFormats) {
    // The last argument counts microseconds, so 123000 prints as .123.
    const auto when = Common::Util::DateTime::Make(2026, 3, 7, 14, 5, 9, 123000);
    const CultureInfo en("en");
    EXPECT_EQ(en.FormatDate(when, "yyyy-MM-dd HH:mm:ss.fff"), "2026-03-07 14:05:09.123");
    EXPECT_EQ(en.FormatDate(when, "dddd, MMMM d"), "Saturday, March 7");
    EXPECT_EQ(en.FormatDate(when, "h:mm tt"), "2:05 PM");
    // A lone s stands for the whole sortable date and time, not for the seconds.
    EXPECT_EQ(en.FormatDate(when, "s"), "2026-03-07T14:05:09");
    EXPECT_EQ(CultureInfo("fr").FormatDate(when, "dddd d MMMM"), "samedi 7 mars");
    const auto offset = Common::Util::DateTimeOffset::Make(2026, 3, 7, 14, 5, 9, 0, std::chrono::minutes(480));
    // The clock time is printed as it was given, 14:05, and not converted to UTC; 480 minutes
    // appear as +08:00.
    EXPECT_EQ(en.FormatDate(offset, "HH:mm zzz"), "14:05 +08:00");
}

TEST(CultureInfo, UnknownNamesAreRefusedAndGetCultureInfoAnyFallsBack) {
    EXPECT_THROW(CultureInfo("xx-notalanguage"), Format::CultureNotFoundException);
    EXPECT_THROW(CultureInfo("zz"), Format::CultureNotFoundException);
    // The names are tried in order and the first one that is accepted wins, so zh-MO is taken
    // before zh. With no usable name the result is en instead of an exception.
    EXPECT_EQ(Format::LocaleUtil::GetCultureInfoAny({"zz", "zh-MO", "zh"}).Name(), "zh-MO");
    EXPECT_EQ(Format::LocaleUtil::GetCultureInfoAny({"zz"}).Name(), "en");
    EXPECT_EQ(CultureInfo("zh-CN").IcuLocale(), "zh_CN");
}

} // namespace
