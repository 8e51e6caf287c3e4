// Arrival stamps bounded by the X server's time of an event.
#include "engine/core/Clock.h"
#include "engine/render/sdl/X11InputStamper.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(X11ArrivalStamp, AReadLaterThanTheServersMillisecondIsBroughtBackToIt) {
    Clock::UseVirtualClock(false);
    // An engine instant whose steady reading lies 0.3 ms into millisecond m.
    const std::int64_t base =
        Clock::FromSteadyNanoseconds((Clock::ToSteadyNanoseconds(0) / 1'000'000 + 5000) * 1'000'000);
    const auto ms = static_cast<std::uint64_t>(Clock::ToSteadyNanoseconds(base) / 1'000'000);
    const auto server = [&](std::int64_t offsetMs) {
        return static_cast<unsigned long>((ms + offsetMs) & 0xffffffffu);
    };
    struct Case {
        const char* what;
        std::int64_t read;        // engine nanoseconds
        unsigned long serverTime; // X server milliseconds
        std::int64_t expected;
    };
    const Case cases[] = {
        {"read within the event's millisecond", base + 300'000, server(0), base + 300'000},
        {"read 3 ms late", base + 3'300'000, server(0), base + 1'000'000},
        {"read 40 ms late", base + 40'000'000, server(0), base + 1'000'000},
        {"server a millisecond ahead (rounding)", base + 300'000, server(1), base + 300'000},
        {"a server time on another clock", base + 300'000, server(-50'000), base + 300'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11InputStamper::ArrivalStamp(c.read, c.serverTime), c.expected) << c.what;

    // Server times are 32 bits of milliseconds: an event in the last millisecond before they wrap,
    // read 0.3 ms after they did.
    const std::int64_t wrapMs = std::int64_t{1} << 32;
    const std::int64_t afterWrap = Clock::FromSteadyNanoseconds(wrapMs * 1'000'000 + 300'000);
    EXPECT_EQ(X11InputStamper::ArrivalStamp(afterWrap, 0xffffffffUL),
              Clock::FromSteadyNanoseconds(wrapMs * 1'000'000));

    Clock::UseVirtualClock(true);
    EXPECT_EQ(X11InputStamper::ArrivalStamp(base + 3'000'000, server(0)), base + 3'000'000)
        << "virtual clock";
    Clock::UseVirtualClock(false);
}

} // namespace
} // namespace Engine
