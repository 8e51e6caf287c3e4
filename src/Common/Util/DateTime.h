// Common::Util::DateTime and DateTimeOffset: clock readings with a kind or with an offset from UTC.
#pragma once

#include <chrono>
#include <cstdint>

namespace Common::Util {

// Resolution of clock readings.
using DateTimeDuration = std::chrono::microseconds;
// A calendar date and time of day as a clock shows it, in no particular zone.
using ClockTime = std::chrono::local_time<DateTimeDuration>;
// A point in time on the UTC time line.
using UtcTime = std::chrono::sys_time<DateTimeDuration>;

// What the clock reading of a DateTime is in: UTC, the local zone, or not said.
enum class DateTimeKind { Unspecified, Utc, Local };

// A clock reading and its kind; a reading of unspecified kind counts as local time where a
// conversion needs a zone. Years are 1..9999.
struct DateTime {
    ClockTime Clock{};
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // Throws std::out_of_range when a field is outside its range (February 30, hour 24, year 0...).
    static DateTime Make(int year, int month, int day, int hour, int minute, int second, int microsecond = 0,
                         DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUtc(UtcTime time) { return {ClockTime{time.time_since_epoch()}, DateTimeKind::Utc}; }
    static DateTime UtcNow();
    // The local clock now, of kind Local.
    static DateTime Now();

    bool operator==(const DateTime&) const = default;
};

// A clock reading together with its offset from UTC (clock = UTC + offset). Two values are equal
// when both the reading and the offset are.
struct DateTimeOffset {
    ClockTime Clock{};
    std::chrono::minutes Offset{0};

    // Throws std::out_of_range like DateTime::Make, and for offsets beyond ±14 hours.
    static DateTimeOffset Make(int year, int month, int day, int hour, int minute, int second,
                               int microsecond, std::chrono::minutes offset);
    // The local clock now with the local zone's offset.
    static DateTimeOffset Now();

    // The same point in time on the UTC time line.
    UtcTime UtcDateTime() const { return UtcTime{Clock.time_since_epoch() - Offset}; }
    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
    std::int64_t ToUnixTimeSeconds() const;

    bool operator==(const DateTimeOffset&) const = default;
};

// The local time zone, read through the C library (TZ and the system zone data).
struct LocalZone {
    // Offset of local time from UTC at the instant time.
    static std::chrono::minutes OffsetAt(UtcTime time);
    // Offset of local time from UTC when the local clock shows clock (a reading that falls in a
    // daylight-saving gap or overlap gets the offset the C library's mktime chooses).
    static std::chrono::minutes OffsetAtClock(ClockTime clock);
};

} // namespace Common::Util
