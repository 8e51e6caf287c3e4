// Engine::Clock: the real clock is the steady clock shared with the audio library.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Engine;

namespace {

// Reads the engine clock between two steady-clock readings and checks that the converted instant
// lies between them and converts back exactly.
std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(ClockTest, EngineInstantsMapOntoTheSteadyClockAndBack) {
    Clock::UseVirtualClock(false);
    const std::int64_t before = SteadyNow();
    const std::int64_t engine = Clock::NowNanoseconds();
    const std::int64_t after = SteadyNow();
    const std::int64_t steady = Clock::ToSteadyNanoseconds(engine);
    EXPECT_GE(steady, before);
    EXPECT_LE(steady, after);
    EXPECT_EQ(Clock::FromSteadyNanoseconds(steady), engine);
    // Shifting the engine instant by 5 ms must shift the steady one equally, so the mapping is a
    // constant offset that also holds for instants already past.
    EXPECT_EQ(Clock::ToSteadyNanoseconds(engine - 5'000'000), steady - 5'000'000)
        << "an earlier event instant";
}

} // namespace
