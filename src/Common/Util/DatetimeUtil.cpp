// Writing and strictly reading the game's timestamp texts.
#include "src/Common/Util/DatetimeUtil.h"

#include "src/Common/Util/FormatException.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

namespace Common::Util {

namespace {

using namespace std::chrono;

// Writes clock readings as fixed-width text and reads the SQL form back strictly. The writers
// share Format and differ in the separator and in whether the clock is first moved to UTC. Reading
// goes through TryParseSql, which answers bad text with no value, and ParseSQLFormatToDateTime
// turns that into an exception. The SQL text names no zone, so writer and reader both have to take
// it as UTC.
std::string Format(ClockTime clock, char separator) {
    // Rounding down also holds before 1970: 1969-12-31 23:59:58.5 is written with second 58, where
    // truncating toward zero would give 59.
    const local_seconds whole = floor<seconds>(clock);
    const local_days date = floor<days>(whole);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> tod{whole - date};
    return fmt::format("{:04}-{:02}-{:02}{}{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), separator,
                       tod.hours().count(), tod.minutes().count(), tod.seconds().count());
}

// The UTC reading of a clock in the local zone.
ClockTime LocalToUtc(ClockTime clock) {
    // The offset is what local time is ahead of UTC, so 12:00 at +120 minutes becomes 10:00.
    return clock - LocalZone::OffsetAtClock(clock);
}

// Reads exactly count ASCII digits at text[pos].
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        // Signs and spaces fail here as well, so a field such as "+5" is not taken for a number.
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<DateTime> TryParseSql(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss[.f{1,6}]
    constexpr std::size_t BaseLength = 19;
    // The length test must come first, since it keeps the fixed indexes after it inside text.
    if (text.size() < BaseLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    int microsecond = 0;
    if (text.size() > BaseLength) {
        // The extra 1 is the point itself, so a text ending in a bare point has 0 digits and is
        // refused.
        const std::size_t fractionDigits = text.size() - BaseLength - 1;
        if (text[BaseLength] != '.' || fractionDigits < 1 || fractionDigits > 6)
            return std::nullopt;
        const auto fraction = Digits(text, BaseLength + 1, fractionDigits);
        if (!fraction)
            return std::nullopt;
        microsecond = *fraction;
        // Scales the fraction to microseconds: ".25" is read as 25 from two digits, then
        // multiplied by 10 four times to give 250000.
        for (std::size_t i = fractionDigits; i < 6; ++i)
            microsecond *= 10;
    }
    try {
        return DateTime::Make(*year, *month, *day, *hour, *minute, *second, microsecond, DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        // Well-formed digits can still name no real time, such as month 13; that counts as bad
        // text like the rest.
        return std::nullopt;
    }
}

} // namespace

std::string DatetimeUtil::ToISO8601(const DateTime& dt) {
    return Format(dt.Clock, 'T');
}

std::string DatetimeUtil::ToISO8601(const DateTimeOffset& dt) {
    return Format(dt.Clock, 'T');
}

std::string DatetimeUtil::ToSQLFormat(const DateTimeOffset& dt) {
    // UtcDateTime() has already taken the offset off; the wrapping only turns the instant into a
    // clock reading for Format.
    return Format(ClockTime{dt.UtcDateTime().time_since_epoch()}, ' ');
}

std::string DatetimeUtil::ToSQLFormat(const DateTime& dt) {
    return Format(dt.Kind == DateTimeKind::Utc ? dt.Clock : LocalToUtc(dt.Clock), ' ');
}

DateTime DatetimeUtil::ParseSQLFormatToDateTime(std::string_view sqlDateTime) {
    if (auto parsed = TryParseSql(sqlDateTime))
        return *parsed;
    throw FormatException("Invalid SQL datetime format: " + std::string(sqlDateTime));
}

DateTimeOffset DatetimeUtil::ToLocalDatetime(const DateTime& dt) {
    if (dt.Kind == DateTimeKind::Utc)
        return {dt.Clock, minutes{0}};
    return {dt.Clock, LocalZone::OffsetAtClock(dt.Clock)};
}

DateTimeOffset DatetimeUtil::FromTimestamp(std::int64_t timestamp) {
    // 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
    constexpr std::int64_t MinSeconds = -62135596800;
    constexpr std::int64_t MaxSeconds = 253402300799;
    // Tested before the seconds become microseconds, because that multiplication by 1000000 could
    // overflow for a far larger timestamp.
    if (timestamp < MinSeconds || timestamp > MaxSeconds)
        throw std::out_of_range(fmt::format("The timestamp {} is outside the years 1 to 9999.", timestamp));
    return {ClockTime{seconds{timestamp}}, minutes{0}};
}

} // namespace Common::Util
