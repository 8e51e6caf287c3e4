// Common::Util::DatetimeUtil: the text forms of points in time that the game exchanges.
#pragma once

#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Common::Util {

// Timestamp texts: the sortable form "yyyy-MM-ddTHH:mm:ss" and the UTC storage form
// "yyyy-MM-dd HH:mm:ss" of the score database, and Unix seconds. Fractions of a second are
// dropped when writing, never rounded.
struct DatetimeUtil {
    // dt's clock reading as "yyyy-MM-ddTHH:mm:ss", with no zone conversion.
    static std::string ToISO8601(const DateTime& dt);
    // dt's own clock reading as "yyyy-MM-ddTHH:mm:ss"; the offset is not written.
    static std::string ToISO8601(const DateTimeOffset& dt);
    // dt converted to UTC, as "yyyy-MM-dd HH:mm:ss".
    static std::string ToSQLFormat(const DateTimeOffset& dt);
    // dt converted to UTC (a reading of unspecified kind counts as local time), as "yyyy-MM-dd HH:mm:ss".
    static std::string ToSQLFormat(const DateTime& dt);
    // Reads "yyyy-MM-dd HH:mm:ss" with an optional fraction of 1 to 6 digits after a point, as UTC;
    // nothing else (no white space, no "T", no zone). Throws FormatException with the message
    // "Invalid SQL datetime format: " + text otherwise.
    static DateTime ParseSQLFormatToDateTime(std::string_view sqlDateTime);
    // dt with an offset: 0 for a UTC reading, else the local zone's offset at that reading; the
    // clock reading itself is kept.
    static DateTimeOffset ToLocalDatetime(const DateTime& dt);
    // 1970-01-01 00:00:00 +00:00 plus timestamp seconds; throws std::out_of_range outside the years
    // 1..9999.
    static DateTimeOffset FromTimestamp(std::int64_t timestamp);
};

} // namespace Common::Util
