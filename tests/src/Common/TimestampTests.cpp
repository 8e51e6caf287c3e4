// Tests of the timestamp texts: the UTC storage form, the sortable form and Unix seconds.
#include "src/Common/Util/DatetimeUtil.h"
#include "src/Common/Util/FormatException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;
using Common::Util::DateTime;
using Common::Util::DateTimeKind;
using Common::Util::DateTimeOffset;
using Common::Util::DatetimeUtil;
using Common::Util::FormatException;

// Switches the process's local zone to a POSIX TZ rule for one test, then restores it.
class ScopedTimeZone {
public:
    // Must be alive before the code under test asks for the local zone, and it affects the whole
    // process, so tests using it cannot share the process with threads that read the zone.
    explicit ScopedTimeZone(const char* rule) {
        // getenv returns null for an unset variable, and previous_ then stays empty. The
        // destructor uses that to tell "was unset" from "had a value". The text is copied because
        // setenv may invalidate the pointer.
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", rule, 1);
        // The C library caches the zone, so it has to be told to read TZ again after each change.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Eight hours east of UTC, no daylight saving.
constexpr const char* EastEight = "XST-8";
// Central Europe: +01:00, +02:00 from the last Sunday of March to the last Sunday of October.
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DatetimeUtilTest, SqlFormatOfOffsetTimesIsUtcWithFractionsDropped) {
    struct Case {
        DateTimeOffset time;
        const char* expected;
    };
    // Worked rows: 08:05:09 at +08:00 is 00:05:09 UTC, and .999999 is cut, not rounded up. 22:00
    // at -05:30 becomes 27:30, which is 03:30 on the next day and in the next year. Year 99 is
    // padded to four digits. Half a second before the epoch must round down to 23:59:59; cutting
    // toward zero would give 1970-01-01 00:00:00.
    const Case cases[] = {
        {DateTimeOffset::Make(2024, 3, 1, 8, 5, 9, 999999, 8h), "2024-03-01 00:05:09"},
        {DateTimeOffset::Make(2023, 12, 31, 22, 0, 0, 0, -5h - 30min), "2024-01-01 03:30:00"},
        {DateTimeOffset::Make(99, 1, 1, 0, 0, 0, 0, 0min), "0099-01-01 00:00:00"},
        {DateTimeOffset::Make(1969, 12, 31, 23, 59, 59, 500000, 0min), "1969-12-31 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatetimeUtil::ToSQLFormat(c.time), c.expected);
}

TEST(DatetimeUtilTest, SqlFormatOfClockReadingsConvertsLocalAndUnspecifiedKinds) {
    struct Case {
        const char* zone;
        DateTime time;
        const char* expected;
    };
    // A UTC reading passes unchanged even in a zone eight hours east, while Local and Unspecified
    // both lose 8 hours. The two Central Europe rows show that the offset follows the date being
    // converted: 12:00 becomes 11:00 in January and 10:00 in July.
    const Case cases[] = {
        {EastEight, DateTime::Make(2024, 3, 1, 8, 5, 9, 0, DateTimeKind::Utc), "2024-03-01 08:05:09"},
        {EastEight, DateTime::Make(2024, 3, 1, 8, 5, 9, 0, DateTimeKind::Local), "2024-03-01 00:05:09"},
        {EastEight, DateTime::Make(2024, 3, 1, 8, 5, 9, 0, DateTimeKind::Unspecified), "2024-03-01 00:05:09"},
        {CentralEurope, DateTime::Make(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Local), "2024-01-15 11:00:00"},
        {CentralEurope, DateTime::Make(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local), "2024-07-01 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Built inside the loop so that each row converts under its own zone and the old one is
        // back before the next row.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(DatetimeUtil::ToSQLFormat(c.time), c.expected);
    }
}

TEST(DatetimeUtilTest, SortableFormWritesTheClockReadingAsItIs) {
    ScopedTimeZone zone(EastEight);
    // Unlike ToSQLFormat, this form does not subtract the offset: 08:05:09 at +08:00 stays
    // 08:05:09. It also writes no offset, so the text alone does not say which zone it was in.
    EXPECT_EQ(DatetimeUtil::ToISO8601(DateTimeOffset::Make(2024, 3, 1, 8, 5, 9, 0, 8h)),
              "2024-03-01T08:05:09");
    // The 750000 microseconds are dropped here too.
    EXPECT_EQ(DatetimeUtil::ToISO8601(DateTime::Make(2024, 3, 1, 8, 5, 9, 750000, DateTimeKind::Local)),
              "2024-03-01T08:05:09");
    EXPECT_EQ(DatetimeUtil::ToISO8601(DateTime::Make(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)),
              "0001-01-01T00:00:00");
}

TEST(DatetimeUtilTest, ParsesTheStorageFormWithOptionalFraction) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // The digits after the point are a decimal fraction and not a count of microseconds: .5 is
    // 500000 and .05 is 50000. Six digits are the most that is accepted. The result is of the Utc
    // kind.
    const Case cases[] = {
        {"2024-03-01 00:05:09", DateTime::Make(2024, 3, 1, 0, 5, 9, 0, DateTimeKind::Utc)},
        {"2024-03-01 00:05:09.5", DateTime::Make(2024, 3, 1, 0, 5, 9, 500000, DateTimeKind::Utc)},
        {"2024-03-01 00:05:09.05", DateTime::Make(2024, 3, 1, 0, 5, 9, 50000, DateTimeKind::Utc)},
        {"2024-03-01 00:05:09.123456", DateTime::Make(2024, 3, 1, 0, 5, 9, 123456, DateTimeKind::Utc)},
        {"2024-02-29 23:59:59", DateTime::Make(2024, 2, 29, 23, 59, 59, 0, DateTimeKind::Utc)},
        {"0001-01-01 00:00:00", DateTime::Make(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DatetimeUtil::ParseSQLFormatToDateTime(c.text), c.expected);
    }
}

TEST(DatetimeUtilTest, RejectsEveryOtherText) {
    // The rows break one rule each: the separator, a zone suffix, the fraction's length or mark,
    // blanks outside or doubled, missing leading zeros, values out of range including 29 February
    // of a common year, and a sign in place of a digit, which a lenient number parser would
    // accept.
    const char* texts[] = {
        "",
        "2024-03-01T00:05:09",
        "2024-03-01 00:05:09Z",
        "2024-03-01 00:05:09.1234567",
        "2024-03-01 00:05:09.",
        "2024-03-01 00:05:09,5",
        " 2024-03-01 00:05:09",
        "2024-03-01 00:05:09 ",
        "2024-03-01  00:05:09",
        "2024-3-01 00:05:09",
        "2024-03-01 0:05:09",
        "2023-02-29 00:00:00",
        "2024-13-01 00:00:00",
        "2024-03-01 24:00:00",
        "2024-03-01 00:60:00",
        "2024-03-01 00:05:60",
        "0000-01-01 00:00:00",
        "2024-03-01 00:05:09.5a",
        "+024-03-01 00:05:09",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Written as try and catch instead of EXPECT_THROW because the message is checked as well;
        // it must quote the rejected text unchanged. ADD_FAILURE lets the loop go on to the
        // remaining texts.
        try {
            DatetimeUtil::ParseSQLFormatToDateTime(text);
            ADD_FAILURE() << "parsed";
        } catch (const FormatException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid SQL datetime format: ") + text);
        }
    }
}

TEST(DatetimeUtilTest, StoredTimesComeBackAtOffsetZeroAndLocalTimesGetTheZoneOffset) {
    ScopedTimeZone zone(CentralEurope);
    // A parsed time is UTC, so the active zone must not touch it: it keeps 10:00 and gets offset
    // zero.
    const DateTime stored = DatetimeUtil::ParseSQLFormatToDateTime("2024-07-01 10:00:00");
    EXPECT_EQ(DatetimeUtil::ToLocalDatetime(stored), DateTimeOffset::Make(2024, 7, 1, 10, 0, 0, 0, 0min));
    // The same clock reading as a local time keeps 10:00 too, but gets the summer offset of two
    // hours. The January reading below gets one hour.
    EXPECT_EQ(DatetimeUtil::ToLocalDatetime(DateTime::Make(2024, 7, 1, 10, 0, 0, 0, DateTimeKind::Local)),
              DateTimeOffset::Make(2024, 7, 1, 10, 0, 0, 0, 2h));
    EXPECT_EQ(
        DatetimeUtil::ToLocalDatetime(DateTime::Make(2024, 1, 1, 10, 0, 0, 0, DateTimeKind::Unspecified)),
        DateTimeOffset::Make(2024, 1, 1, 10, 0, 0, 0, 1h));
}

TEST(DatetimeUtilTest, UnixSecondsCountFromTheEpochInBothDirections) {
    struct Case {
        std::int64_t seconds;
        const char* utc;
    };
    // The last two rows are the first second of year 1 and the last second of year 9999, the ends
    // of the supported range.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {1709251509, "2024-03-01 00:05:09"},
        {-62135596800, "0001-01-01 00:00:00"},
        {253402300799, "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        const DateTimeOffset time = DatetimeUtil::FromTimestamp(c.seconds);
        EXPECT_EQ(time.Offset, 0min);
        EXPECT_EQ(DatetimeUtil::ToSQLFormat(time), c.utc);
        // Converting back must give the same number, also for seconds before the epoch.
        EXPECT_EQ(time.ToUnixTimeSeconds(), c.seconds);
    }
    // One second beyond either end is refused and does not wrap or clamp.
    EXPECT_THROW(DatetimeUtil::FromTimestamp(-62135596801), std::out_of_range);
    EXPECT_THROW(DatetimeUtil::FromTimestamp(253402300800), std::out_of_range);
}

TEST(DateTimeTest, NowReadsTheLocalZone) {
    ScopedTimeZone zone(EastEight);
    const DateTimeOffset now = DateTimeOffset::Now();
    // POSIX TZ rules count westward, so the -8 in the rule means eight hours ahead of UTC.
    EXPECT_EQ(now.Offset, 8h);
    // The two clocks are read one after the other, so they may differ slightly. The five-second
    // limit allows for that, yet an offset applied wrongly would show up as hours.
    const auto drift = now.UtcDateTime().time_since_epoch() - DateTime::UtcNow().Clock.time_since_epoch();
    EXPECT_LT(std::chrono::abs(drift), 5s);
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind, DateTimeKind::Local);
    EXPECT_LT(std::chrono::abs(local.Clock - now.Clock), 5s);
}

TEST(DateTimeTest, InvalidFieldsAreRefused) {
    // 2023 has no 29 February. The next lines refuse a five-digit year, a fraction of a full
    // second (1000000 microseconds) and an offset of 15 hours.
    EXPECT_THROW(DateTime::Make(2023, 2, 29, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::Make(10000, 1, 1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::Make(2024, 1, 1, 0, 0, 0, 1000000), std::out_of_range);
    EXPECT_THROW(DateTimeOffset::Make(2024, 1, 1, 0, 0, 0, 0, 15h), std::out_of_range);
}

} // namespace
