// Localised day, hour and minute texts.
#include "src/Format/TimeSpanUtil.h"

#include "src/Format/CultureInfo.h"
#include "src/Format/Localizer.h"

namespace Format {

// Builds the text from the largest unit down, truncating each count, so 90,061 seconds gives 1
// day, 1 hour and 1 minute, with the last second dropped.
std::string TimeSpanUtil::ToLocalString(std::chrono::microseconds time) {
    using namespace std::chrono;
    const CultureInfo culture = CultureInfo::Current();
    const auto days = duration_cast<duration<std::int64_t, std::ratio<86400>>>(time).count();
    const auto hours = duration_cast<std::chrono::hours>(time).count() % 24;
    const auto minutes = duration_cast<std::chrono::minutes>(time).count() % 60;
    std::string text;
    if (days > 0)
        text += culture.FormatInteger(days) + Localizer::Get("noun.time.days");
    if (hours > 0)
        text += culture.FormatInteger(hours) + Localizer::Get("noun.time.hours");
    if (minutes > 0)
        text += culture.FormatInteger(minutes) + Localizer::Get("noun.time.minutes");
    // Zero and negative durations come here too; under 60 seconds none of the three counts above
    // is positive, so this is the only text added.
    if (time < seconds(60))
        text += culture.FormatInteger(1) + Localizer::Get("noun.time.minutes");
    return text;
}

} // namespace Format
