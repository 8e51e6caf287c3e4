// Cultures over ICU: name checks, number formats and date formats in the usual format strings.
#include "src/Format/CultureInfo.h"

#include "engine/core/Log.h"

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace Format {

namespace {

// Checks culture names against ICU and formats numbers and dates for them. FormatNumber first
// tries a format as a letter with a precision, then as a custom pattern, and falls back to "G";
// its formatters come from a shared cache behind a mutex. FormatDate turns its format into an ICU
// pattern and prints the clock reading at a fixed offset. FormatInteger, FormatFixed and
// FormatPattern bypass the cache and round halves to even, where FormatNumber rounds them up. The
// current culture is one process-wide value behind its own mutex.
std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The languages ICU has locale data for.
const std::set<std::string>& KnownLanguages() {
    // Built once, on the first call. Several locales share a language (en_US and en_GB both give
    // "en"), and the set folds them into one entry.
    static const std::set<std::string> languages = [] {
        std::set<std::string> out;
        int32_t count = 0;
        const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            out.insert(locales[i].getLanguage());
        }
        return out;
    }();
    return languages;
}

icu::Locale LocaleOf(const std::string& icuLocale) { return icu::Locale(icuLocale.c_str()); }

// A standard numeric format: a letter and an optional precision of up to two digits.
struct StandardFormat {
    char letter;
    std::optional<int> precision;
};

std::optional<StandardFormat> ParseStandard(std::string_view format) {
    // Anything longer than a letter and two digits, or not starting with a letter, is left for the
    // custom pattern: "N2" and "F12" pass, "0.00" does not.
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) {
        return std::nullopt;
    }
    StandardFormat out{format[0], std::nullopt};
    if (format.size() > 1) {
        int precision = 0;
        for (char c : format.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
            // "F12" runs through 1 to 12; with two digits at most the value stays within 99.
            precision = precision * 10 + (c - '0');
        }
        out.precision = precision;
    }
    return out;
}

std::string FormatWith(const icu::number::LocalizedNumberFormatter& formatter, double value) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatter.formatDouble(value, status);
    if (U_FAILURE(status)) {
        // If ICU fails, the number is still written, but without the culture's symbols.
        return fmt::format("{}", value);
    }
    return ToUtf8(result.toString(status));
}

// A separate overload for integers, since a double cannot hold every 64-bit value above 2^53
// exactly.
std::string FormatWith(const icu::number::LocalizedNumberFormatter& formatter, std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatter.formatInt(value, status);
    if (U_FAILURE(status)) {
        return fmt::format("{}", value);
    }
    return ToUtf8(result.toString(status));
}

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;
using icu::number::Precision;

// A ready number formatter: built from settings, or from a custom pattern through DecimalFormat.
// Formatting through a LocalizedNumberFormatter is thread-safe.
struct CachedFormatter {
    std::optional<LocalizedNumberFormatter> direct;
    std::unique_ptr<icu::DecimalFormat> decimal;
    // Points into direct or at the formatter that decimal owns, so it is valid only while this
    // object lives and stays where it is. That is why entries are shared by pointer and not
    // copied.
    const LocalizedNumberFormatter* formatter = nullptr;
};

// Builds the formatter of kind ('F', 'N', 'P', 'D', 'G', or 'C' for the custom pattern) once per
// culture and format; null when the pattern cannot be used.
std::shared_ptr<const CachedFormatter> FormatterFor(const std::string& icuLocale, char kind, int digits,
                                                     std::string_view pattern) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CachedFormatter>> cache;
    // The separator character keeps locale, kind with digits, and pattern apart, so that different
    // requests do not run together into one key.
    const std::string key = fmt::format("{}\x1f{}{}\x1f{}", icuLocale, kind, digits, pattern);
    {
        // The lock covers only the lookup. Building happens outside it, so two threads may build
        // the same entry at once; the emplace at the end keeps the first and gives it to both.
        std::lock_guard lock(mutex);
        if (const auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    auto entry = std::make_shared<CachedFormatter>();
    const icu::Locale locale = LocaleOf(icuLocale);
    // Halves round away from zero: 0.125 with two decimals gives 0.13, and -0.125 gives -0.13.
    const auto base = NumberFormatter::withLocale(locale).roundingMode(UNUM_ROUND_HALFUP);
    switch (kind) {
    case 'F':
        // Like 'N' but without group separators: for "en", 1234.5 with two digits gives 1234.50
        // here and 1,234.50 there.
        entry->direct = base.precision(Precision::fixedFraction(digits)).grouping(UNUM_GROUPING_OFF);
        break;
    case 'N':
        entry->direct = base.precision(Precision::fixedFraction(digits));
        break;
    case 'P':
        // The percent unit only adds the sign; the scale does the multiplying by 100, so 0.256
        // with one digit gives 25.6%.
        entry->direct = base.unit(icu::NoUnit::percent())
                            .scale(icu::number::Scale::powerOfTen(2))
                            .precision(Precision::fixedFraction(digits));
        break;
    case 'D':
        // Here digits is a minimum width, not a count of decimals: 7 with 3 gives 007, and longer
        // numbers are not cut.
        entry->direct = base.grouping(UNUM_GROUPING_OFF).integerWidth(icu::number::IntegerWidth::zeroFillTo(digits));
        break;
    case 'G':
        // A positive precision limits the significant digits (1234.56 with 4 gives 1235); 0 or the
        // -1 for "no precision" leaves them unlimited.
        entry->direct = digits > 0 ? base.precision(Precision::maxSignificantDigits(digits)).grouping(UNUM_GROUPING_OFF)
                                   : base.precision(Precision::unlimited()).grouping(UNUM_GROUPING_OFF);
        break;
    default: {
        UErrorCode status = U_ZERO_ERROR;
        auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        // DecimalFormat takes ownership of the symbols, hence the release.
        entry->decimal = std::make_unique<icu::DecimalFormat>(FromUtf8(pattern), symbols.release(), status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        entry->decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
        // Must come after the last setting: the returned formatter belongs to the DecimalFormat,
        // and changing that object afterwards makes the pointer invalid.
        entry->formatter = entry->decimal->toNumberFormatter(status);
        if (U_FAILURE(status) || !entry->formatter) {
            return nullptr;
        }
        break;
    }
    }
    if (entry->direct) {
        // Taken only now that the formatter sits in its final place on the heap. The custom
        // pattern leaves direct empty and has set the pointer already.
        entry->formatter = &*entry->direct;
    }
    std::lock_guard lock(mutex);
    // Formats come from translation files and code; a bound keeps a stray stream of them small.
    if (cache.size() >= 512) {
        // Formatters in use survive this, because their callers hold a shared pointer. Patterns
        // that failed returned earlier and are not cached, so they are tried again on each call.
        cache.clear();
    }
    return cache.emplace(key, std::move(entry)).first->second;
}

// Looks up the formatter and applies it, picking the FormatWith overload by the type of value. The
// local shared pointer keeps the formatter alive even if another thread empties the cache
// meanwhile.
template <typename T>
std::optional<std::string> FormatKind(const std::string& icuLocale, T value, char kind, int digits,
                                      std::string_view pattern = {}) {
    const auto formatter = FormatterFor(icuLocale, kind, digits, pattern);
    if (!formatter) {
        return std::nullopt;
    }
    return FormatWith(*formatter->formatter, value);
}

// A standard format applied to a number; nothing when the letter is not a number format.
template <typename T>
std::optional<std::string> FormatStandard(const std::string& icuLocale, T value, const StandardFormat& format) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format.letter)));
    // -1 stands for "no precision given", which each letter replaces with its own default; an
    // explicit 0 stays 0.
    const int digits = format.precision.value_or(-1);
    switch (letter) {
    case 'F':
    case 'N':
    case 'P':
        return FormatKind(icuLocale, value, letter, digits < 0 ? 2 : digits);
    case 'D':
        // Whole numbers only; a double gets nothing here, and FormatNumberAny then tries the text
        // as a custom pattern.
        if constexpr (std::is_integral_v<T>) {
            return FormatKind(icuLocale, value, 'D', digits < 0 ? 1 : digits);
        }
        return std::nullopt;
    case 'X':
        if constexpr (std::is_integral_v<T>) {
            // The unsigned cast writes negative values as 64-bit two's complement: -1 gives
            // sixteen F digits. Precision is a minimum width, so 255 with "X4" gives 00FF, and the
            // letter's case sets the case of the digits.
            const auto bits = static_cast<std::uint64_t>(value);
            const std::string hex = format.letter == 'x' ? fmt::format("{:x}", bits) : fmt::format("{:X}", bits);
            const auto width = static_cast<std::size_t>(digits < 0 ? 0 : digits);
            return hex.size() < width ? std::string(width - hex.size(), '0') + hex : hex;
        }
        return std::nullopt;
    case 'E': {
        const double v = static_cast<double>(value);
        const int decimals = digits < 0 ? 6 : digits;
        // Zero is handled apart because its logarithm is minus infinity. Otherwise the power of
        // ten is split off: 12345.678 has exponent 4 and mantissa 1.2345678, and "E2" gives
        // 1.23E+004 for "en".
        int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
        double mantissa = v == 0 ? 0 : v / std::pow(10.0, exponent);
        // Rounding the mantissa may carry it to 10.
        const double scale = std::pow(10.0, decimals);
        // For 9.996 with "E2" the mantissa would round to 10.00; dividing it by 10 and raising the
        // exponent gives 1.00E+001 instead.
        if (std::fabs(std::round(mantissa * scale) / scale) >= 10) {
            mantissa /= 10;
            ++exponent;
        }
        // Going through 'F' gives the mantissa the culture's decimal separator.
        const auto body = FormatKind(icuLocale, mantissa, 'F', decimals);
        if (!body) {
            return std::nullopt;
        }
        return fmt::format("{}{}{}{:03}", *body, format.letter == 'e' ? 'e' : 'E', exponent < 0 ? '-' : '+',
                           std::abs(exponent));
    }
    case 'G':
        return FormatKind(icuLocale, value, 'G', digits);
    default:
        return std::nullopt;
    }
}

// Tries the format as a standard one, then as a custom pattern, then starts again with "G". The
// recursion ends there, because "G" is a standard format that takes both integers and doubles and
// needs no pattern to be parsed.
template <typename T> std::string FormatNumberAny(const std::string& icuLocale, T value, std::string_view format) {
    if (format.empty()) {
        format = "G";
    }
    if (const auto standard = ParseStandard(format)) {
        if (auto text = FormatStandard(icuLocale, value, *standard)) {
            return *text;
        }
    }
    // A custom pattern ("0.00", "#,##0.#", "0%").
    if (auto text = FormatKind(icuLocale, value, 'C', 0, format)) {
        return *text;
    }
    return FormatNumberAny(icuLocale, value, "G");
}

// Appends text to an ICU pattern as a quoted literal.
void AppendLiteral(std::string& pattern, std::string_view text) {
    // An empty pair of quotes would mean an apostrophe in an ICU pattern, so nothing is written
    // for empty text.
    if (text.empty()) {
        return;
    }
    pattern += '\'';
    for (char c : text) {
        if (c == '\'') {
            // Inside a quoted literal an apostrophe is written twice: o'clock becomes 'o''clock'.
            pattern += "''";
        } else {
            pattern += c;
        }
    }
    pattern += '\'';
}

// A custom date pattern of the usual kind turned into an ICU date pattern.
std::string ToIcuDatePattern(std::string_view format) {
    std::string out;
    std::size_t i = 0;
    // Length of the run of c that starts at i. The number of repeated letters selects the form of
    // a field, so the loop below handles a run as one unit.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < format.size() && format[i + n] == c) {
            ++n;
        }
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const std::size_t n = run(c);
        switch (c) {
        case 'd':
            // Day numbers keep their letter, but day names use E in ICU: "ddd" becomes EEE and
            // "dddd" becomes EEEE.
            out += n == 1 ? "d" : n == 2 ? "dd" : n == 3 ? "EEE" : "EEEE";
            break;
        case 'f':
        case 'F':
            out += std::string(std::min<std::size_t>(n, 7), 'S');
            break;
        case 'g':
            out += "G";
            break;
        case 'h':
        case 'H':
        case 'm':
        case 's':
            // These letters mean the same in both notations; only the length is capped at two.
            out += std::string(std::min<std::size_t>(n, 2), c);
            break;
        case 'M':
            // Capped at four, the full month name, because five M in ICU select the one-letter
            // name.
            out += std::string(std::min<std::size_t>(n, 4), 'M');
            break;
        case 'y':
            // A single y is the full year in ICU, so one and two letters both become the two-digit
            // form.
            out += n <= 2 ? "yy" : std::string(n, 'y');
            break;
        case 't':
            out += "a";
            break;
        case 'K':
            // Lower-case x writes a zero offset as +00:00, where upper-case X would write Z.
            out += "xxx";
            break;
        case 'z':
            out += n >= 3 ? "xxx" : "x";
            break;
        case '\'':
        case '"': {
            const std::size_t end = format.find(c, i + 1);
            // A quote that is not closed makes the rest of the format literal.
            const std::size_t stop = end == std::string_view::npos ? format.size() : end;
            AppendLiteral(out, format.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? format.size() : end + 1;
            // The position is already past the closing quote, so the advance by n at the bottom
            // must be skipped.
            continue;
        }
        case '\\':
            if (i + 1 < format.size()) {
                AppendLiteral(out, format.substr(i + 1, 1));
            }
            // Steps over the backslash and the character it escapes. A backslash at the end writes
            // nothing, and the position passing the end simply stops the loop.
            i += 2;
            continue;
        case '%':
            // The percent sign is dropped. It lets a single letter be a custom pattern: "%d" is
            // two characters long, so it is not taken as the standard "d", and gives just the day
            // number.
            i += 1;
            continue;
        default:
            if (std::isalpha(static_cast<unsigned char>(c))) {
                // Other letters must be quoted, since ICU would read them as fields or reject the
                // pattern; digits and punctuation can stay bare.
                AppendLiteral(out, format.substr(i, n));
            } else {
                out.append(n, c);
            }
            break;
        }
        i += n;
    }
    return out;
}

// The ICU pattern of a standard date format, or nothing when format is custom.
std::optional<std::string> StandardDatePattern(const icu::Locale& locale, std::string_view format) {
    // One character at most names a standard format; a single letter without a case below also
    // returns nothing and is converted as a custom pattern.
    if (format.size() != 1) {
        return std::nullopt;
    }
    // A skeleton lists the wanted fields without order or punctuation, and ICU finds the locale's
    // own arrangement: "yMd" puts the month first for "en" and the day first for "de". The j
    // stands for the locale's preferred 12 or 24 hour clock.
    const char* skeleton = nullptr;
    switch (format[0]) {
    case 'd': skeleton = "yMd"; break;
    case 'D': skeleton = "yMMMMEEEEd"; break;
    case 't': skeleton = "jm"; break;
    case 'T': skeleton = "jms"; break;
    case 'f': skeleton = "yMMMMEEEEdjm"; break;
    case 'F': skeleton = "yMMMMEEEEdjms"; break;
    case 'g': skeleton = "yMdjm"; break;
    case 'G': skeleton = "yMdjms"; break;
    case 'M':
    case 'm': skeleton = "MMMMd"; break;
    case 'Y':
    case 'y': skeleton = "yMMMM"; break;
    // These patterns are returned directly, so their layout does not vary with the locale.
    case 's': return "yyyy-MM-dd'T'HH:mm:ss";
    case 'u': return "yyyy-MM-dd HH:mm:ss'Z'";
    case 'o':
    case 'O': return "yyyy-MM-dd'T'HH:mm:ss.SSSSSSSxxx";
    default: return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return ToUtf8(pattern);
}

std::string FormatDateAt(const std::string& icuLocale, Common::Util::ClockTime clock, std::chrono::minutes offset,
                         std::string_view format) {
    const icu::Locale locale = LocaleOf(icuLocale);
    if (format.empty()) {
        format = "G";
    }
    std::string pattern;
    if (auto standard = StandardDatePattern(locale, format)) {
        pattern = *standard;
    } else {
        pattern = ToIcuDatePattern(format);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(FromUtf8(pattern), locale, status);
    if (U_FAILURE(status)) {
        // When ICU cannot build a formatter, the caller gets the ICU pattern text instead of a
        // date.
        return pattern;
    }
    const auto offsetMs = std::chrono::duration_cast<std::chrono::milliseconds>(offset).count();
    // The formatter takes ownership of the zone. A fixed offset is used so that offset fields
    // print exactly what was passed in.
    formatter.adoptTimeZone(new icu::SimpleTimeZone(static_cast<int32_t>(offsetMs), "Clock"));
    // ICU expects a UTC instant and adds the zone's offset again, so the two cancel out and the
    // clock reading is printed unchanged: 14:00 at +120 minutes becomes 12:00 UTC and prints as
    // 14:00 with +02:00.
    const auto utc = clock.time_since_epoch() - offset;
    const double udate = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(utc).count()) / 1000.0;
    icu::UnicodeString out;
    formatter.format(udate, out);
    return ToUtf8(out);
}

// The base for FormatInteger, FormatFixed and FormatPattern: no group separators, and halves go to
// the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Each call creates a new object that the
// caller may change freely.
std::unique_ptr<icu::DecimalFormat> MakeDecimalFormat(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || decimal == nullptr)
        throw std::runtime_error("ICU has no number format for " + std::string(locale.getName()));
    // Released only after the check, so that the first pointer still frees the object when the
    // throw is taken; from here on the cast pointer owns it.
    format.release();
    decimal->setGroupingUsed(false);
    decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    return std::unique_ptr<icu::DecimalFormat>(decimal);
}

// Guards the value in CurrentStore; Current and SetCurrent both hold it while they touch that
// value.
std::mutex currentMutex;
CultureInfo& CurrentStore() {
    static CultureInfo culture("en");
    return culture;
}

} // namespace

// Sets the ICU locale directly, without the checks that the constructor taking a name makes.
CultureInfo::CultureInfo() : icuLocale_("en_US_POSIX") {}

CultureInfo::CultureInfo(std::string_view name) : name_(name) {
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t parsed = 0;
    const std::string tag(name);
    uloc_forLanguageTag(tag.c_str(), buffer, sizeof buffer, &parsed, &status);
    // ICU stops at the first malformed part of a tag and reports how much it read, so the whole
    // length must have been consumed. The empty name needs its own test, because 0 read of 0 would
    // pass.
    if (name.empty() || U_FAILURE(status) || parsed != static_cast<int32_t>(tag.size())) {
        throw CultureNotFoundException(tag);
    }
    char language[ULOC_LANG_CAPACITY] = {};
    uloc_getLanguage(buffer, language, sizeof language, &status);
    // A well-formed tag can still name a language ICU has no data for, so the language part is
    // looked up as well.
    if (U_FAILURE(status) || KnownLanguages().count(language) == 0) {
        throw CultureNotFoundException(tag);
    }
    // The ICU form is used for formatting while name_ keeps the caller's spelling: "en-US" is
    // stored here as en_US.
    icuLocale_ = buffer;
}

std::string CultureInfo::NumberDecimalSeparator() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(LocaleOf(icuLocale_), status);
    return ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

std::string CultureInfo::FormatNumber(double value, std::string_view format) const {
    return FormatNumberAny(icuLocale_, value, format);
}

std::string CultureInfo::FormatNumber(std::int64_t value, std::string_view format) const {
    return FormatNumberAny(icuLocale_, value, format);
}

std::string CultureInfo::FormatDate(const Common::Util::DateTime& value, std::string_view format) const {
    // Kinds other than Local count as offset 0. The offset changes only the offset fields in the
    // output, since FormatDateAt prints the clock reading as it stands.
    std::chrono::minutes offset{0};
    if (value.Kind == Common::Util::DateTimeKind::Local) {
        offset = Common::Util::LocalZone::OffsetAtClock(value.Clock);
    }
    return FormatDateAt(icuLocale_, value.Clock, offset, format);
}

std::string CultureInfo::FormatDate(const Common::Util::DateTimeOffset& value, std::string_view format) const {
    return FormatDateAt(icuLocale_, value.Clock, value.Offset, format);
}

CultureInfo CultureInfo::Current() {
    std::lock_guard lock(currentMutex);
    // Returns a copy made under the lock, so a later SetCurrent does not alter what the caller
    // holds.
    return CurrentStore();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
    std::lock_guard lock(currentMutex);
    CurrentStore() = culture;
}

std::string CultureInfo::FormatInteger(std::int64_t value) const {
    auto format = MakeDecimalFormat(LocaleOf(icuLocale_));
    format->setMaximumFractionDigits(0);
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(value), out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatFixed(double value, int decimals) const {
    auto format = MakeDecimalFormat(LocaleOf(icuLocale_));
    // Equal minimum and maximum pad and round to exactly this many decimals: with 2, 2.5 gives
    // 2.50 and 0.125 gives 0.12 for "en".
    format->setMinimumFractionDigits(decimals);
    format->setMaximumFractionDigits(decimals);
    icu::UnicodeString out;
    format->format(value, out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatPattern(double value, std::string_view pattern) const {
    auto format = MakeDecimalFormat(LocaleOf(icuLocale_));
    UErrorCode status = U_ZERO_ERROR;
    format->applyPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        status);
    // A bad pattern throws here, unlike in FormatNumber, which falls back to "G".
    if (U_FAILURE(status))
        throw std::invalid_argument("invalid number pattern: " + std::string(pattern));
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    icu::UnicodeString out;
    format->format(value, out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatDateTime(const Common::Util::DateTime& value) const {
    // Short date with medium time, in the locale's own layout. The value's Kind is not consulted.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kMedium, LocaleOf(icuLocale_)));
    if (format == nullptr)
        throw std::runtime_error("ICU has no date format for " + name_);
    // The clock reading is written as it stands: format it as a UTC instant in a UTC calendar.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(value.Clock.time_since_epoch()).count();
    icu::UnicodeString out;
    format->format(static_cast<UDate>(millis), out);
    return ToUtf8(out);
}

const CultureInfo& CultureInfo::Invariant() {
    // Independent of SetCurrent, and one shared object for all callers.
    static const CultureInfo invariant("en");
    return invariant;
}

// Returns the first name that constructs; earlier ones that throw are logged and skipped, so {"not
// a tag", "fr"} gives "fr". An empty list, or one where every name fails, gives "en".
CultureInfo LocaleUtil::GetCultureInfoAny(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        try {
            return CultureInfo(name);
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            Engine::Log::Exception(e);
        }
    }
    return CultureInfo("en");
}

} // namespace Format
