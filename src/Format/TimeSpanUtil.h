// Format::TimeSpanUtil: localised durations in days, hours and minutes (garden timers).
#pragma once

#include <chrono>
#include <string>

namespace Format {

struct TimeSpanUtil {
    // The day count and "noun.time.days", the hours (0..23) and "noun.time.hours", the minutes
    // (0..59) and "noun.time.minutes", each only when above 0, joined without separators; a
    // duration under 60 seconds reads as one minute. Counts are plain integers of the current
    // culture; seconds never appear.
    static std::string ToLocalString(std::chrono::microseconds time);
};

} // namespace Format
