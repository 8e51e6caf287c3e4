// The values a text binding displays and how they are written with a format text.
#pragma once

#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

namespace Quenta {

// An enumeration value with its type, formatted by member name ("G") or number ("D").
struct EnumValue {
    std::type_index Type = typeid(void);
    std::int32_t Value = 0;
};

// What a binding shows: nothing, a text (never formatted), or a formattable number, truth value,
// date or enumeration value.
using DisplayValue = std::variant<std::monostate, std::string, bool, std::int64_t, std::uint64_t, double,
                                  Common::Util::DateTime, EnumValue>;

// The display form of a C++ value.
template <typename T> DisplayValue ToDisplay(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value;
    else if constexpr (std::is_enum_v<T>)
        return EnumValue{typeid(T), static_cast<std::int32_t>(value)};
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return static_cast<std::int64_t>(value);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::uint64_t>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else if constexpr (std::is_same_v<T, Common::Util::DateTime>)
        return value;
    else if constexpr (std::is_convertible_v<T, std::string>)
        return std::string(value);
    else
        return std::monostate{};
}

// Writes a value with a format text in culture ("" the invariant culture): numbers take the
// standard forms N, F, D, P and G with a precision ("N0", "F2") or a custom pattern of 0, #, "."
// and "," ("0.00", "#,##0"), with the decimal and group separators of the culture (ICU's; a name
// no culture has writes as the invariant culture, with a warning once); dates take custom
// patterns of yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff, tt and quoted literals
// ("yyyy-MM-dd"); enumerations G (name) or D (number). Texts ignore the format. An empty format
// is the general form. Throws std::invalid_argument for a format text that does not apply to the
// value.
std::string FormatDisplayValue(const DisplayValue& value, std::string_view format, std::string_view culture);

} // namespace Quenta
