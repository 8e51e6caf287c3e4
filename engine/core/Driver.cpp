// The default frame wait of drivers.
#include "engine/core/Driver.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {

// Reads the clock anew each round, so an overlong sleep is not added up. With 2.5 ms left it
// sleeps 1 ms, then about 0.5 ms, then yields.
void Driver::WaitUntil(std::int64_t deadlineNanos) {
    for (;;) {
        const std::int64_t left = deadlineNanos - Clock::NowNanoseconds();
        if (left <= 0)
            return;
        if (left > 1'000'000)
            std::this_thread::sleep_for(
                std::chrono::nanoseconds(std::min<std::int64_t>(left - 1'000'000, 1'000'000)));
        else
            std::this_thread::yield();
    }
}

} // namespace Engine
