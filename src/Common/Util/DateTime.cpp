// Construction of clock readings and the local zone through the POSIX time functions.
#include "src/Common/Util/DateTime.h"

#include <ctime>
#include <stdexcept>

namespace Common::Util {

namespace {

using namespace std::chrono;

// Builds checked clock readings from calendar fields and relates them to UTC through the local
// zone. Both Make functions validate through MakeClock. Both Now functions read the system clock
// once and use the zone offset of that same instant, so reading and offset agree. LocalZone holds
// the calls into the C library: one lookup starts from an instant, the other from a local reading.
ClockTime MakeClock(int year, int month, int day, int hour, int minute, int second, int microsecond) {
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() knows month lengths and leap years, so it refuses February 29 in 2023, but it
    // accepts year 0 and negative years; hence the separate year bounds.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok())
        throw std::out_of_range("The date is not a valid calendar date.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
        microsecond > 999999)
        throw std::out_of_range("The time of day is not valid.");
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second} + microseconds{microsecond};
}

UtcTime SystemNow() {
    // The system clock may tick finer than a microsecond; the rest is rounded down.
    return floor<DateTimeDuration>(system_clock::now());
}

} // namespace

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int microsecond,
                        DateTimeKind kind) {
    return {MakeClock(year, month, day, hour, minute, second, microsecond), kind};
}

DateTime DateTime::UtcNow() {
    return FromUtc(SystemNow());
}

DateTime DateTime::Now() {
    const UtcTime now = SystemNow();
    return {ClockTime{now.time_since_epoch() + LocalZone::OffsetAt(now)}, DateTimeKind::Local};
}

DateTimeOffset DateTimeOffset::Make(int year, int month, int day, int hour, int minute, int second,
                                    int microsecond, std::chrono::minutes offset) {
    // Exactly 14 hours is accepted in both directions.
    if (abs(offset) > hours{14})
        throw std::out_of_range("The offset must be within 14 hours of UTC.");
    return {MakeClock(year, month, day, hour, minute, second, microsecond), offset};
}

DateTimeOffset DateTimeOffset::Now() {
    const UtcTime now = SystemNow();
    const minutes offset = LocalZone::OffsetAt(now);
    return {ClockTime{now.time_since_epoch() + offset}, offset};
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Half a second before 1970 gives -1 here, where a truncating cast would give 0.
    return floor<seconds>(UtcDateTime()).time_since_epoch().count();
}

minutes LocalZone::OffsetAt(UtcTime time) {
    const std::time_t t = static_cast<std::time_t>(floor<seconds>(time).time_since_epoch().count());
    std::tm local{};
    // An instant the C library cannot convert is treated as having no offset.
    if (localtime_r(&t, &local) == nullptr)
        return minutes{0};
    return duration_cast<minutes>(seconds{local.tm_gmtoff});
}

minutes LocalZone::OffsetAtClock(ClockTime clock) {
    const local_seconds whole = floor<seconds>(clock);
    const local_days date = floor<days>(whole);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> tod{whole - date};
    std::tm fields{};
    // The tm fields count years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    fields.tm_year = static_cast<int>(ymd.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.tm_hour = static_cast<int>(tod.hours().count());
    fields.tm_min = static_cast<int>(tod.minutes().count());
    fields.tm_sec = static_cast<int>(tod.seconds().count());
    // -1 leaves it to mktime to find out whether daylight saving applies.
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    // Counts the reading as if it were UTC and subtracts the real UTC seconds. A local 12:00 that
    // is 10:00 UTC leaves 7200 seconds, so 120 minutes.
    return duration_cast<minutes>(seconds{whole.time_since_epoch().count() - static_cast<std::int64_t>(utc)});
}

} // namespace Common::Util
