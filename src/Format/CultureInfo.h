// Format::CultureInfo: a language's number and date conventions, backed by ICU, and the
// process-wide current culture that localised texts are written in.
#pragma once

#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Format {

// Raised when a culture name names no culture ICU knows.
class CultureNotFoundException : public std::runtime_error {
public:
    explicit CultureNotFoundException(const std::string& name)
        : std::runtime_error("Culture is not supported. (Parameter 'name')\n" + name + " is an invalid culture identifier.") {}
};

// A culture by its name ("en", "zh-CN", "es-ES"). Formats numbers and dates by format strings of the
// usual kinds:
// - numbers: standard formats "F2", "N0", "D3", "P1", "E2", "G", "X4" (letter and an optional
//   precision), or custom patterns such as "0.00", "#,##0.#", "0%";
// - dates: standard formats "d", "D", "t", "T", "f", "F", "g", "G", "s", "u", "o", "M", "Y", or
//   custom patterns such as "yyyy-MM-dd HH:mm", "dddd, MMMM d", "tt".
// Separators, digits, month and day names come from the culture. A format that cannot be used
// gives the value's plain text form. Copies are cheap; safe to use from several threads.
class CultureInfo {
public:
    // The invariant culture (no name, "en_US_POSIX" conventions).
    CultureInfo();
    // Throws CultureNotFoundException when name is empty or names no known language.
    explicit CultureInfo(std::string_view name);

    // The name as given ("zh-CN").
    const std::string& Name() const { return name_; }
    // The ICU locale id ("zh_CN").
    const std::string& IcuLocale() const { return icuLocale_; }
    // The decimal separator, "." in English, "," in French.
    std::string NumberDecimalSeparator() const;

    std::string FormatNumber(double value, std::string_view format) const;
    std::string FormatNumber(std::int64_t value, std::string_view format) const;
    std::string FormatDate(const Common::Util::DateTime& value, std::string_view format) const;
    std::string FormatDate(const Common::Util::DateTimeOffset& value, std::string_view format) const;

    // The plain text forms: shortest round-trip number text with the culture's separators,
    // and the general date form ("G").
    std::string ToText(double value) const { return FormatNumber(value, "G"); }
    std::string ToText(std::int64_t value) const { return FormatNumber(value, "G"); }

    // value as a plain integer: the culture's minus sign and digits, no grouping.
    std::string FormatInteger(std::int64_t value) const;
    // value with exactly decimals fraction digits (rounded half to even), no grouping.
    std::string FormatFixed(double value, int decimals) const;
    // value with an ICU decimal pattern such as "0.00" or "#,##0.#" in this culture's symbols;
    // std::invalid_argument for a pattern ICU rejects.
    std::string FormatPattern(double value, std::string_view pattern) const;
    // The culture's default text form of a local date and time: its short date and medium time.
    std::string FormatDateTime(const Common::Util::DateTime& value) const;

    // The culture every localised text is written in ("en" until set; the language manager sets it
    // with each language).
    static CultureInfo Current();
    static void SetCurrent(const CultureInfo& culture);
    // The culture of data files: "en" conventions whatever the current culture.
    static const CultureInfo& Invariant();

    bool operator==(const CultureInfo& other) const { return name_ == other.name_; }

private:
    std::string name_;
    std::string icuLocale_;
};

// Culture helpers of the localisation.
struct LocaleUtil {
    // The first of names that makes a culture; each failure is logged as two errors (the message,
    // then the error). "en" when none does.
    static CultureInfo GetCultureInfoAny(const std::vector<std::string>& names);
};

} // namespace Format
