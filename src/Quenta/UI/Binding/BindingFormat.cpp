// Formatting of bound values: the invariant rules, with a culture's separators.
#include "src/Quenta/UI/Binding/BindingFormat.h"

#include "src/Format/CultureInfo.h"
#include "src/Quenta/Infra/EnumIdentifier.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <cmath>
#include <stdexcept>

namespace Quenta {

namespace {

// Turns a bound value and a format text into the text a label shows. FormatDisplayValue visits the
// variant: an empty value, a text or a truth value is written directly, numbers go through Number,
// dates through Date, and enumeration values become a member name or a number. Number picks a
// standard form or hands the format to Custom; N, F, P and the custom patterns build on
// RoundedDigits, so they round alike. Numbers are first written with "." and ",", and
// WithSeparators puts in the culture's separators last. Separators keeps its answers between
// calls, under a mutex.
std::string Group(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // n - i digits are still to come, so a comma falls before each full group of three but not
        // at the front: "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Reads the digits after the form letter: "F2" gives 2, a bare "N" gives fallback. Number lets at
// most two digits through to here, so p stays at or below 99.
int Precision(std::string_view format, int fallback) {
    if (format.size() <= 1)
        return fallback;
    int p = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("Format string '" + std::string(format) + "' is not valid.");
        p = p * 10 + (c - '0');
    }
    return p;
}

// magnitude (not negative) with `decimals` digits after the point, as the number formats give
// it: the value taken to 15 significant digits, then a half rounded away from zero (2.5 to 3,
// 1.005 to 1.01); fmt alone rounds the binary value, an exact half to even.
std::string RoundedDigits(double magnitude, int decimals) {
    // Infinity and NaN are written without an exponent, so the parsing below would make std::stoi
    // throw on them.
    if (!std::isfinite(magnitude) || magnitude == 0)
        return fmt::format("{:.{}f}", magnitude, decimals);
    const std::string scientific = fmt::format("{:.14e}", magnitude); // d.dddddddddddddde±x
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    std::string integer, fraction;
    if (exponent >= 0) {
        // The point falls after exponent + 1 digits: 1234.5 has exponent 3, so integer is "1234"
        // and fraction starts with "5". From 1e14 up the 15 digits are used up: integer is filled
        // with zeros where needed and fraction is empty.
        const auto split = static_cast<std::size_t>(exponent) + 1;
        integer = split >= digits.size() ? digits + std::string(split - digits.size(), '0') : digits.substr(0, split);
        fraction = split >= digits.size() ? std::string() : digits.substr(split);
    } else {
        integer = "0";
        // 0.05 has exponent -2, so one zero goes before its digits and fraction starts with "05".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto kept = static_cast<std::size_t>(decimals);
    // The first digit to be cut decides the rounding, so it is read before resize drops it. For
    // 1.005 with two decimals that digit is the 5 in "005".
    const bool up = kept < fraction.size() && fraction[kept] >= '5';
    fraction.resize(kept, '0');
    std::string text = integer + (decimals > 0 ? "." + fraction : std::string());
    // Adds one to the last kept digit and carries leftwards over nines, stepping over the point.
    // 9.995 with two decimals is cut to "9.99", turns into "0.00" and gets a leading 1: "10.00".
    if (up) {
        std::size_t i = text.size();
        while (i-- > 0) {
            if (text[i] == '.')
                continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
            if (i == 0)
                text.insert(text.begin(), '1');
        }
    }
    return text;
}

// value with `decimals` digits after the point, optionally grouped.
std::string Fixed(double value, int decimals, bool grouped) {
    std::string text = RoundedDigits(std::fabs(value), decimals);
    // The sign is decided on the rounded text, so -0.004 with two decimals gives "0.00" and not
    // "-0.00".
    const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    if (grouped) {
        // Grouping follows the rounding because a carry can add a digit: 999.995 with two decimals
        // becomes "1000.00", then "1,000.00".
        const std::size_t dot = text.find('.');
        text = Group(text.substr(0, dot)) + (dot == std::string::npos ? "" : text.substr(dot));
    }
    return negative ? "-" + text : text;
}

// Splits the pattern into literal text before the first digit place, the digit places, and literal
// text after the last one. In the middle part, 0 marks a digit that is written even when it is
// zero, and # one that may be left out. A pattern without digit places is returned as it stands.
std::string Custom(double value, std::string_view pattern) {
    std::size_t first = pattern.find_first_of("0#");
    std::size_t last = pattern.find_last_of("0#");
    if (first == std::string_view::npos)
        return std::string(pattern);
    const std::string_view prefix = pattern.substr(0, first), suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last - first + 1);
    const std::size_t dot = body.find('.');
    const std::string_view integer = body.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    int minInteger = 0;
    for (char c : integer)
        minInteger += c == '0';
    int minFraction = 0, maxFraction = 0;
    for (char c : fraction) {
        minFraction += c == '0';
        maxFraction += c == '0' || c == '#';
    }
    // Rounds to the most decimals the pattern allows; the loop below then drops trailing zeros
    // down to the count of 0 places. 1234.5 with "#,##0.0#" goes from "1234.50" to "1234.5" and
    // ends as "1,234.5".
    std::string text = RoundedDigits(std::fabs(value), maxFraction);
    std::string intPart = text.substr(0, text.find('.'));
    std::string fracPart = maxFraction > 0 ? text.substr(text.find('.') + 1) : "";
    while (static_cast<int>(fracPart.size()) > minFraction && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // Without a 0 before the point a lone zero disappears: 0.5 with "#.##" gives ".5".
    if (intPart == "0" && minInteger == 0)
        intPart.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 with "0,000" gives
    // "0,012".
    while (static_cast<int>(intPart.size()) < minInteger)
        intPart = "0" + intPart;
    if (integer.find(',') != std::string_view::npos)
        intPart = Group(intPart);
    std::string out = intPart + (fracPart.empty() ? "" : "." + fracPart);
    const bool negative = value < 0 && out.find_first_not_of("0.,") != std::string::npos;
    return std::string(prefix) + (negative ? "-" : "") + out + std::string(suffix);
}

std::string Number(double value, bool integral, std::string_view format) {
    if (format.empty() || format == "G" || format == "g")
        return integral ? fmt::format("{}", static_cast<long long>(value)) : fmt::format("{}", value);
    const char kind = format[0];
    // A standard form is one known letter with at most two digits after it. Other formats are read
    // as custom patterns, so a mistyped letter does not throw here.
    const bool standard = format.size() <= 3 &&
                          std::string_view("NnFfDdPpGg").find(kind) != std::string_view::npos &&
                          format.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    if (!standard)
        return Custom(value, format);
    switch (kind) {
    case 'N':
    case 'n':
        return Fixed(value, Precision(format, 2), true);
    case 'F':
    case 'f':
        return Fixed(value, Precision(format, 2), false);
    case 'P':
    case 'p':
        // The value is scaled before rounding, so the precision counts decimals of the percentage:
        // 0.1234 with "P1" gives "12.3 %".
        return Fixed(value * 100, Precision(format, 2), true) + " %";
    case 'D':
    case 'd': {
        if (!integral)
            throw std::invalid_argument("Format specifier '" + std::string(format) +
                                        "' is for integers only.");
        // The zeros are added to the magnitude and the sign goes in front afterwards, so the
        // precision counts digits only: -7 with "D3" gives "-007".
        std::string digits = fmt::format("{}", static_cast<long long>(std::fabs(value)));
        while (static_cast<int>(digits.size()) < Precision(format, 0))
            digits = "0" + digits;
        return (value < 0 ? "-" : "") + digits;
    }
    default:
        return integral ? fmt::format("{}", static_cast<long long>(value))
                        : fmt::format("{:.{}g}", value, Precision(format, 15));
    }
}

std::string Date(const Common::Util::DateTime& value, std::string_view format) {
    using namespace std::chrono;
    // floor, unlike a plain cast, rounds down for times before the epoch too, which keeps the time
    // of day from going negative.
    const auto day = floor<days>(value.Clock);
    const year_month_day ymd{day};
    const hh_mm_ss<Common::Util::DateTimeDuration> time{value.Clock - day};
    const int y = int(ymd.year()), mo = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    const int h = int(time.hours().count()), mi = int(time.minutes().count()),
              s = int(time.seconds().count());
    const int ms = int(duration_cast<milliseconds>(time.subseconds()).count());
    // These short forms are replaced before the scan, so a lone "d" is the whole date; as part of
    // a longer pattern it is the day number.
    if (format.empty() || format == "G")
        format = "MM/dd/yyyy HH:mm:ss";
    else if (format == "d")
        format = "MM/dd/yyyy";
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // The length of a run of equal letters picks the form: "M" writes 3 for March and "MM"
        // writes 03.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        auto two = [&](int v, bool pad) { return pad ? fmt::format("{:02}", v) : fmt::format("{}", v); };
        // Quoted text is copied without its quotes and its letters are not read as date parts.
        // Without a closing quote it reaches to the end of the format.
        if (c == '\'' || c == '"') {
            const std::size_t end = format.find(c, i + 1);
            out += std::string(
                format.substr(i + 1, (end == std::string_view::npos ? format.size() : end) - i - 1));
            i = end == std::string_view::npos ? format.size() : end + 1;
            continue;
        }
        switch (c) {
        case 'y':
            out += run >= 4 ? fmt::format("{:04}", y) : fmt::format("{:02}", y % 100);
            break;
        case 'M':
            out += two(mo, run >= 2);
            break;
        case 'd':
            out += two(d, run >= 2);
            break;
        case 'H':
            out += two(h, run >= 2);
            break;
        case 'h':
            // On the 12-hour clock hours 0 and 12 are both written as 12, and 13 as 1.
            out += two(h % 12 == 0 ? 12 : h % 12, run >= 2);
            break;
        case 'm':
            out += two(mi, run >= 2);
            break;
        case 's':
            out += two(s, run >= 2);
            break;
        case 'f':
            // Cuts the three-digit milliseconds from the right, without rounding: 129 ms with "ff"
            // gives "12". Runs longer than three still give three digits.
            out += fmt::format("{:03}", ms).substr(0, std::min<std::size_t>(run, 3));
            break;
        case 't':
            out += h < 12 ? "AM" : "PM";
            break;
        default:
            out += std::string(run, c);
        }
        i += run;
    }
    return out;
}

// The decimal and group separators of a culture, each culture asked of ICU once; none for a
// name no culture has.
std::optional<std::pair<std::string, std::string>> Separators(std::string_view name) {
    // The lock is held through the culture lookup as well, so two threads cannot ask for the same
    // new name at once.
    static std::mutex mutex;
    static std::map<std::string, std::optional<std::pair<std::string, std::string>>, std::less<>> known;
    std::lock_guard lock(mutex);
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    std::optional<std::pair<std::string, std::string>> separators;
    try {
        const Format::CultureInfo culture(name);
        // The group separator is what the culture writes between "1" and "000".
        const std::string thousand = culture.FormatPattern(1000.0, "#,##0");
        // More than four bytes means that something stands between "1" and "000"; it may be
        // several bytes long, as a no-break space is in UTF-8. "1.000" gives ".". If the test
        // fails, separators stays empty and numbers keep the invariant form.
        if (thousand.size() > 4 && thousand.front() == '1' && thousand.ends_with("000"))
            separators.emplace(culture.NumberDecimalSeparator(), thousand.substr(1, thousand.size() - 4));
    } catch (const std::exception& e) {
        Engine::Log::Warning("bound values keep the invariant culture for \"{}\": {}", name, e.what());
    }
    // Failures are stored as well, which is what limits the warning to once per name.
    known.emplace(std::string(name), separators);
    return separators;
}

// number, written with the invariant separators, with the culture's instead.
std::string WithSeparators(const std::string& number, std::string_view culture) {
    if (culture.empty())
        return number;
    const auto separators = Separators(culture);
    if (!separators)
        return number;
    std::string out;
    out.reserve(number.size() + 4);
    // One pass over the characters keeps swapped separators apart: with "," for decimals and "."
    // for groups, "1,234.50" becomes "1.234,50". Two replacements in a row would turn the first
    // result back.
    for (const char c : number) {
        if (c == '.')
            out += separators->first;
        else if (c == ',')
            out += separators->second;
        else
            out += c;
    }
    return out;
}

} // namespace

std::string FormatDisplayValue(const DisplayValue& value, std::string_view format, std::string_view culture) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::uint64_t>) {
                // Written straight from the integer, because the conversion to double below is
                // exact only up to 2^53.
                if (format.empty())
                    return fmt::format("{}", v);
                return WithSeparators(Number(static_cast<double>(v), true, format), culture);
            } else if constexpr (std::is_same_v<V, double>)
                return WithSeparators(Number(v, false, format), culture);
            else if constexpr (std::is_same_v<V, Common::Util::DateTime>)
                return Date(v, format);
            else {
                if (format == "D" || format == "d")
                    return fmt::format("{}", v.Value);
                // Any format other than D, the empty one included, asks for the member name; a
                // value without one is shown as its number.
                return EnumNames::MemberName(v.Type, v.Value).value_or(fmt::format("{}", v.Value));
            }
        },
        value);
}

} // namespace Quenta
