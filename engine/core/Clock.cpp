// Real and virtual engine clocks.
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>

namespace Engine {

namespace {
// Gives engine time as nanoseconds since g_start, read either from the steady clock or from a
// counter that the virtual clock's callers move. The flag and counter are atomic, so any thread
// may read the time without a lock.
const auto g_start = std::chrono::steady_clock::now();
std::atomic<bool> g_virtual{false};
std::atomic<std::int64_t> g_virtualNow{0};

std::int64_t RealNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - g_start)
        .count();
}
} // namespace

std::int64_t Clock::NowNanoseconds() { return g_virtual ? g_virtualNow.load() : RealNow(); }

void Clock::UseVirtualClock(bool useVirtual) {
    // Seeded before the flag changes, so readers never see a stale counter; a repeated switch to
    // virtual keeps the current reading.
    if (useVirtual && !g_virtual)
        g_virtualNow = RealNow();
    g_virtual = useVirtual;
}

bool Clock::IsVirtual() { return g_virtual; }

namespace {
std::int64_t StartSteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(g_start.time_since_epoch()).count();
}
} // namespace

std::int64_t Clock::ToSteadyNanoseconds(std::int64_t engineNanoseconds) {
    // With g_start at 5,000 ns on the steady clock, engine instant 200 is steady instant 5,200.
    return StartSteadyNanoseconds() + engineNanoseconds;
}

std::int64_t Clock::FromSteadyNanoseconds(std::int64_t steadyNanoseconds) {
    return steadyNanoseconds - StartSteadyNanoseconds();
}

void Clock::AdvanceVirtual(std::int64_t nanoseconds) {
    if (g_virtual)
        g_virtualNow += nanoseconds;
}

void Clock::SetVirtual(std::int64_t nanoseconds) { g_virtualNow = nanoseconds; }

} // namespace Engine
