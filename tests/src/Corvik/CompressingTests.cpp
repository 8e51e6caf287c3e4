// Zstandard compression through the binding: bounds, round trips and the failure messages.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Corvik/Compressing/CorvikCompressing.h"

#include <stdexcept>

using namespace CorvikBindingTest;
using Corvik::Compressing::CorvikCompressing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns the outcome into text that can be compared. An input that decompresses gives "no failure"
// and so shows up in the comparison, while an exception outside std::runtime_error escapes and
// fails the calling test.
std::string FailureOf(const Bytes& input) {
    try {
        CorvikCompressing::Decompress(input);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no failure";
}

// The bound is size + size/256, plus (131072 - size)/2048 for sizes below 131072. For 1000 that is
// 1000 + 3 + 63 = 1066. The margin reaches 0 at 131071, and the maximum input size gives 0 instead
// of a bound.
TEST(CorvikCompressingBinding, CompressBoundIsZstandardsBound) {
    static_assert(CorvikCompressing::ZSTD_COMPRESSBOUND(0) == 64);
    static_assert(CorvikCompressing::ZSTD_COMPRESSBOUND(1000) == 1066);
    static_assert(CorvikCompressing::ZSTD_COMPRESSBOUND(131071) == 131071 + 511 + 0);
    static_assert(CorvikCompressing::ZSTD_COMPRESSBOUND(131072) == 131072 + 512);
    static_assert(CorvikCompressing::ZSTD_COMPRESSBOUND(CorvikCompressing::ZSTD_MAX_INPUT_SIZE) == 0);
    SUCCEED();
}

TEST(CorvikCompressingBinding, RoundTrips) {
    const Bytes cases[] = {{}, Bytes{'H', 'I', 'T', 'O', 'B', 'J', 0, 0, 1}, Bytes(300000, 7)};
    for (const auto& data : cases) {
        SCOPED_TRACE(data.size());
        const Bytes frame = CorvikCompressing::Compress(data, 1);
        EXPECT_LE(frame.size(), CorvikCompressing::ZSTD_COMPRESSBOUND(data.size()));
        EXPECT_EQ(CorvikCompressing::Decompress(frame), data);
    }
}

TEST(CorvikCompressingBinding, RefusedInputsNameTheirStatus) {
    Bytes oversized = {0x28, 0xB5, 0x2F, 0xFD, 0xE0};
    const std::uint64_t claimed = 1ull << 40;
    for (int i = 0; i < 8; ++i) {
        // Appends the claimed size lowest byte first. For 1 << 40 this gives five zero bytes, a 1,
        // then two zeros, with no content behind them.
        oversized.push_back(static_cast<std::uint8_t>(claimed >> (8 * i)));
    }
    EXPECT_EQ(FailureOf(oversized), "fail to decompress data, code:-9");
    EXPECT_EQ(FailureOf(Bytes{'n', 'o', 't', ' ', 'z', 's', 't', 'd'}), "fail to decompress data, code:-8");
    Bytes damaged = CorvikCompressing::Compress(Bytes(1000, 'a'), 1);
    // XOR with 0xFF changes every bit of the byte, so the frame surely differs from the valid one.
    damaged[damaged.size() - 6] ^= 0xFF;
    const std::string failure = FailureOf(damaged);
    // rfind with position 0 tests for a prefix, so further detail may follow the code.
    EXPECT_EQ(failure.rfind("fail to decompress data, code:-8", 0), 0u) << failure;
}

} // namespace
