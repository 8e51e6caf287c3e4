// Pooled integer texts: exact digits, one buffer per text per frame, reuse after the tick.
#include "src/Format/NumberFormatBufferUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace {

using Format::NumberFormatBufferUtils;

// The pools are shared by the whole process. The tick before a test frees buffers that earlier
// code took, and the tick after it frees those the test took.
class NumberFormatBuffers : public ::testing::Test {
protected:
    void SetUp() override { NumberFormatBufferUtils::Tick(); }
    void TearDown() override { NumberFormatBufferUtils::Tick(); }
};

// The smallest 64-bit value has no positive counterpart, so code that negates first would
// overflow; its text is also the longest here, with 20 characters.
TEST_F(NumberFormatBuffers, WriteExactlyTheDecimalText) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-5, "-5"},
        {2147483647, "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormatBufferUtils::ToString0GCTemp(c.value), c.text);
    EXPECT_EQ(NumberFormatBufferUtils::ToString0GCTemp(std::int32_t{-7}), "-7");
}

TEST_F(NumberFormatBuffers, GiveEachTextOfAFrameItsOwnBufferAndRecycleAfterTheTick) {
    // Results are held by reference because the test compares buffer addresses; a copy would hide
    // reuse.
    const std::string& first = NumberFormatBufferUtils::ToString0GCTemp(std::int64_t{123});
    const std::string& second = NumberFormatBufferUtils::ToString0GCTemp(std::int64_t{456});
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first, "123");
    EXPECT_EQ(second, "456");
    NumberFormatBufferUtils::Tick();
    const std::string& again = NumberFormatBufferUtils::ToString0GCTemp(std::int64_t{789});
    // After the tick the first buffer is handed out again, so the reference first now reads 789. A
    // caller that needs a text beyond the tick must copy it.
    EXPECT_EQ(&again, &first);
}

TEST_F(NumberFormatBuffers, GrowAFullPoolAndKeepEarlierTextsInPlace) {
    // Brings the pool back to its starting size, since earlier use may have made it grow and the
    // counts below start from 20.
    NumberFormatBufferUtils::Initialize();
    ASSERT_EQ(NumberFormatBufferUtils::Pool(3).size(), 20u);
    std::set<const std::string*> handed;
    // Kept out of the set, which is why 24 addresses are expected there and 25 buffers in the
    // pool. The numbers 100 to 124 have three characters each, so they share Pool(3).
    const std::string& firstText = NumberFormatBufferUtils::ToString0GCTemp(std::int64_t{100});
    for (int i = 1; i < 25; ++i)
        handed.insert(&NumberFormatBufferUtils::ToString0GCTemp(std::int64_t{100 + i}));
    EXPECT_EQ(handed.size(), 24u);
    EXPECT_EQ(NumberFormatBufferUtils::Pool(3).size(), 25u);
    // Growing must not move existing strings, or this reference would dangle. A container that
    // relocates its elements would break that.
    EXPECT_EQ(firstText, "100");
    NumberFormatBufferUtils::Tick();
    // The tick clears the Used flags but does not shrink the pool.
    EXPECT_EQ(NumberFormatBufferUtils::Pool(3).size(), 25u);
    for (const auto& buffer : NumberFormatBufferUtils::Pool(3))
        EXPECT_FALSE(buffer.Used);
}

} // namespace
