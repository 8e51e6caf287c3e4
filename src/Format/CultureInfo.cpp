// Cultures over ICU's locale data: decimal symbols, integer and fixed-point texts, date-time texts.
#include "src/Format/CultureInfo.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace Format {

struct CultureInfo::Data {
    std::string name;
    icu::Locale locale;
    std::string decimalSeparator;
};

namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool IsKnownLanguage(const char* language) {
    if (language == nullptr || *language == '\0')
        return false;
    for (const char* const* known = uloc_getISOLanguages(); *known != nullptr; ++known)
        if (std::strcmp(*known, language) == 0)
            return true;
    return false;
}

std::unique_ptr<icu::DecimalFormat> MakeDecimalFormat(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || decimal == nullptr)
        throw std::runtime_error("ICU has no number format for " + std::string(locale.getName()));
    format.release();
    decimal->setGroupingUsed(false);
    decimal->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    return std::unique_ptr<icu::DecimalFormat>(decimal);
}

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

CultureInfo& CurrentSlot() {
    static CultureInfo current("en");
    return current;
}

} // namespace

CultureInfo::CultureInfo(std::string_view name) {
    auto data = std::make_shared<Data>();
    data->name = std::string(name);
    UErrorCode status = U_ZERO_ERROR;
    data->locale = icu::Locale::forLanguageTag(data->name, status);
    if (U_FAILURE(status) || data->locale.isBogus() || !IsKnownLanguage(data->locale.getLanguage()))
        throw CultureNotFoundException("Culture is not supported: " + data->name);
    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(data->locale, status);
    if (U_FAILURE(status))
        throw CultureNotFoundException("Culture is not supported: " + data->name);
    data->decimalSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    data_ = std::move(data);
}

const std::string& CultureInfo::Name() const {
    return data_->name;
}

const std::string& CultureInfo::NumberDecimalSeparator() const {
    return data_->decimalSeparator;
}

std::string CultureInfo::FormatInteger(std::int64_t value) const {
    auto format = MakeDecimalFormat(data_->locale);
    format->setMaximumFractionDigits(0);
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(value), out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatFixed(double value, int decimals) const {
    auto format = MakeDecimalFormat(data_->locale);
    format->setMinimumFractionDigits(decimals);
    format->setMaximumFractionDigits(decimals);
    icu::UnicodeString out;
    format->format(value, out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatPattern(double value, std::string_view pattern) const {
    auto format = MakeDecimalFormat(data_->locale);
    UErrorCode status = U_ZERO_ERROR;
    format->applyPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        status);
    if (U_FAILURE(status))
        throw std::invalid_argument("invalid number pattern: " + std::string(pattern));
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    icu::UnicodeString out;
    format->format(value, out);
    return ToUtf8(out);
}

std::string CultureInfo::FormatDateTime(const Common::Util::DateTime& value) const {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kMedium, data_->locale));
    if (format == nullptr)
        throw std::runtime_error("ICU has no date format for " + data_->name);
    // The clock reading is written as it stands: format it as a UTC instant in a UTC calendar.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(value.Clock.time_since_epoch()).count();
    icu::UnicodeString out;
    format->format(static_cast<UDate>(millis), out);
    return ToUtf8(out);
}

CultureInfo CultureInfo::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot() = culture;
}

const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo invariant("en");
    return invariant;
}

} // namespace Format
