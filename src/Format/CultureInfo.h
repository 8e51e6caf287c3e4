// Format::CultureInfo: a language's number and date conventions, read from ICU, and the
// process-wide current culture that localised texts are written in.
#pragma once

#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Format {

// A culture name that ICU does not know as a language.
class CultureNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Number and date-time conventions of one locale ("en", "fr", "zh-CN", "es-ES"). Immutable and
// cheap to copy; safe to share between threads.
class CultureInfo {
public:
    // Throws CultureNotFoundException when name does not start with a language ICU knows.
    explicit CultureInfo(std::string_view name);

    // The name as given ("zh-CN").
    const std::string& Name() const;
    // The decimal separator ("." for en, "," for fr).
    const std::string& NumberDecimalSeparator() const;
    // value as a plain integer: the culture's minus sign and digits, no grouping.
    std::string FormatInteger(std::int64_t value) const;
    // value with exactly decimals fraction digits (rounded half to even), no grouping.
    std::string FormatFixed(double value, int decimals) const;
    // value with an ICU decimal pattern such as "0.00" or "#,##0.#" in this culture's symbols.
    std::string FormatPattern(double value, std::string_view pattern) const;
    // The culture's default text form of a local date and time: its short date and medium time.
    std::string FormatDateTime(const Common::Util::DateTime& value) const;

    // The culture every localised text is written in: "en" until SetCurrent.
    static CultureInfo Current();
    static void SetCurrent(const CultureInfo& culture);
    // The culture of data files: "en" conventions whatever the current culture.
    static const CultureInfo& Invariant();

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

} // namespace Format
