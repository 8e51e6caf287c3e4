// Half-to-even rounding into 16 bits and its two refusals.
#include "src/Format/FloatUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Format::FloatUtils;

// The input 0.49999999999999994 is the largest double below one half; adding 0.5 and rounding down
// would wrongly give 1. The value -32768.5 is below the range but its even neighbour -32768 is
// inside, so it is accepted.
TEST(RoundToInt16, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        std::int16_t expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.5, 0},
        {-0.5, 0},
        {32767.4, 32767},
        {-32768.5, -32768},
        {-32767.5, -32768},
        {0.49999999999999994, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatUtils::RoundToInt16(c.value), c.expected) << c.value;
}

TEST(RoundToInt16, RefusesValuesOutsideTheRangeAfterRounding) {
    try {
        FloatUtils::RoundToInt16(32767.5);
        // Reached when nothing was thrown, so a missing exception fails the test.
        FAIL();
    } catch (const Format::OverflowException& e) {
        // 32767.5 lies between 32767 and 32768 and goes to the even one, so the message names the
        // rounded value and not the input.
        EXPECT_STREQ(e.what(), "input out of Int16 range: 32768");
    }
    EXPECT_THROW(FloatUtils::RoundToInt16(-32769.0), Format::OverflowException);
}

TEST(RoundToInt16, RefusesNonFiniteInput) {
    try {
        FloatUtils::RoundToInt16(std::numeric_limits<double>::infinity());
        // Infinity has its own exception type, separate from the overflow for finite values.
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "input is not a finite number: Infinity");
    }
    EXPECT_THROW(FloatUtils::RoundToInt16(std::nan("")), Engine::InvalidOperationException);
}

} // namespace
