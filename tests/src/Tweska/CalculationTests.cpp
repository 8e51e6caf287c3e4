// Calculation functions of the interpolated value types, and the bridge's step functions for the others.
#include "src/Tweska/CodeGen/RuntimeBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace Tweska::CodeGen;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// (start, to, progress, offset) → (value, value with offset), through the bridge's functions for E.
template <typename E> struct CalcCase {
    E start;
    E to;
    float progress;
    // Stands for the value the member held before an additive tween; only the offset function
    // receives it.
    E offset;
    E expected;
    E expectedWithOffset;
};

// The step functions take the delta, not the target, so it is computed first and passed to both.
// Results are compared exactly, so floating-point rows need inputs that come out without rounding,
// such as quarters and halves.
template <typename E> void CheckCases(std::initializer_list<CalcCase<E>> cases) {
    const auto delta = RuntimeBridge::GetDeltaFunc<E>();
    const auto calc = RuntimeBridge::GetFunc<E>();
    const auto offset = RuntimeBridge::GetOffsetFunc<E>();
    for (const auto& c : cases) {
        const E d = delta(c.start, c.to);
        EXPECT_EQ(calc(c.start, d, c.progress), c.expected) << "progress " << c.progress;
        EXPECT_EQ(offset(c.start, d, c.progress, c.offset), c.expectedWithOffset)
            << "progress " << c.progress;
    }
}

TEST(Calculation, FloatingPointInterpolatesWithoutClamping) {
    // With a delta of 4, progress 0.25 gives 2 + 1 = 3, 1.5 overshoots to 8 and -0.5 falls back to
    // 0. The offset is added on top.
    CheckCases<float>({
        {2, 6, 0.25f, 10, 3, 13},
        {2, 6, 1.5f, 0, 8, 8},
        {2, 6, -0.5f, 1, 0, 1},
    });
    CheckCases<double>({
        {2, 6, 0.25f, 10, 3, 13},
        {-1, 1, 0.75f, 0.5, 0.5, 1.0},
    });
}

TEST(Calculation, ColoursAndVectorsInterpolatePerComponent) {
    CheckCases<Color>({
        {{1, 1, 1, 1},
         {0, 0, 0, 0},
         0.5f,
         {0.25f, 0, 0, 0},
         {0.5f, 0.5f, 0.5f, 0.5f},
         {0.75f, 0.5f, 0.5f, 0.5f}},
    });
    // Overshoot is not clamped.
    const Color overshoot = RuntimeBridge::GetFunc<Color>()(
        {1, 1, 1, 1}, RuntimeBridge::GetDeltaFunc<Color>()({1, 1, 1, 1}, {0, 0, 0, 0}), 1.2f);
    // 1 + (-1) * 1.2 = -0.2 in each channel, alpha included. A tolerance is used because 1.2f is
    // not exact.
    EXPECT_NEAR(overshoot.r, -0.2f, 1e-6f);
    EXPECT_NEAR(overshoot.a, -0.2f, 1e-6f);
    CheckCases<Vector2>({{{0, 10}, {4, -10}, 0.25f, {1, 1}, {1, 5}, {2, 6}}});
    // Euler angles go component by component: 350 to 10 passes 180, no shortest arc.
    CheckCases<Vector3>({{{350, 0, 0}, {10, 0, 0}, 0.5f, {0, 0, 1}, {180, 0, 0}, {180, 0, 1}}});
    CheckCases<Vector4>({{{0, 0, 0, 0}, {8, 4, 2, 1}, 0.5f, {1, 1, 1, 1}, {4, 2, 1, 0.5f}, {5, 3, 2, 1.5f}}});
}

TEST(Calculation, IntegersStepInSinglePrecisionAndTruncateTowardZero) {
    // 10 * 0.55 = 5.5 becomes 5, and -5.5 becomes -5, where rounding down would give -6. The third
    // row crosses zero: -3 + 6 * 0.5 = 0.
    CheckCases<std::int32_t>({
        {0, 10, 0.55f, 100, 5, 105},
        {0, -10, 0.55f, 0, -5, -5},
        {-3, 3, 0.5f, 0, 0, 0},
    });
    CheckCases<std::int64_t>({{0, 1000, 0.25f, 1, 250, 251}});
    CheckCases<std::int16_t>({{0, -100, 0.5f, 7, -50, -43}});
    CheckCases<std::uint32_t>({{10, 20, 0.5f, 5, 15, 20}});
    // Powers of two are exact in single precision, so the large values here lose nothing on the
    // way through float.
    CheckCases<std::uint64_t>({{0, 1u << 20, 0.5f, 1, 1u << 19, (1u << 19) + 1}});
}

TEST(Calculation, SixteenBitTypesWrapAroundTheirDelta) {
    // 10 to 5: the delta is 65531 and the sum at progress 1 (65541) wraps to 5.
    CheckCases<std::uint16_t>({{10, 5, 1.0f, 0, 5, 5}, {10, 5, 0.0f, 0, 10, 10}});
    const auto delta = RuntimeBridge::GetDeltaFunc<std::uint16_t>();
    // 5 - 10 = -5, which as an unsigned 16-bit value is 65536 - 5 = 65531.
    EXPECT_EQ(delta(10, 5), 65531);
    // A signed 16-bit step that leaves the range wraps as well.
    CheckCases<std::int16_t>({{32000, 32767, 2.0f, 0, -32002, -32002}});
}

TEST(Calculation, WideIntegerResultsOutsideTheRangeSaturate) {
    // Wrapped unsigned deltas make large intermediate values; they end at the
    // type's bounds instead of an undefined conversion.
    const auto delta = RuntimeBridge::GetDeltaFunc<std::uint32_t>();
    const auto calc = RuntimeBridge::GetFunc<std::uint32_t>();
    // Unlike the 16-bit case this does not come back to 5. The wrapped delta 4294967291 rounds up
    // to 2^32 in single precision, which lies past the type's maximum, so the result stops there.
    EXPECT_EQ(calc(10, delta(10, 5), 1.0f), std::numeric_limits<std::uint32_t>::max());
    // The second argument is already a delta: 10 + 20 * -5 = -90, which ends at the lower bound 0.
    EXPECT_EQ(calc(10, 20, -5.0f), 0u);
    const auto calc32 = RuntimeBridge::GetFunc<std::int32_t>();
    EXPECT_EQ(calc32(0, std::numeric_limits<std::int32_t>::max(), 4.0f),
              std::numeric_limits<std::int32_t>::max());
    // Not a number has no nearest bound, so it is turned into 0 and not into a limit.
    EXPECT_EQ(calc32(0, 10, std::nanf("")), 0);
    const auto calc64 = RuntimeBridge::GetFunc<std::int64_t>();
    EXPECT_EQ(calc64(0, std::numeric_limits<std::int64_t>::min(), 2.0f),
              std::numeric_limits<std::int64_t>::min());
}

TEST(Calculation, TimeSpansRoundTicksHalfToEvenAndRefuseOverflow) {
    const auto calc = RuntimeBridge::GetFunc<TimeSpan>();
    const auto offset = RuntimeBridge::GetOffsetFunc<TimeSpan>();
    // 3 * 0.5 = 1.5 rounds to 2 and 3 * 0.8333 = 2.4999 also gives 2. The tie 5 * 0.5 = 2.5 goes
    // to the even 2, where rounding halves up would give 3.
    EXPECT_EQ(calc(TimeSpan(0), TimeSpan(3), 0.5f), TimeSpan(2));
    EXPECT_EQ(calc(TimeSpan(0), TimeSpan(3), 0.8333f), TimeSpan(2));
    EXPECT_EQ(calc(TimeSpan(0), TimeSpan(5), 0.5f), TimeSpan(2));
    // The start, the rounded step and the offset are summed: 10 + 2 + 100 = 112.
    EXPECT_EQ(offset(TimeSpan(10), TimeSpan(4), 0.5f, TimeSpan(100)), TimeSpan(112));
    EXPECT_THROW(calc(TimeSpan(0), TimeSpan(3), std::nanf("")), std::invalid_argument);
    const TimeSpan max(std::numeric_limits<std::int64_t>::max());
    // Overflow is refused at each stage: adding the step to the start here, scaling the delta
    // next, and forming the delta from a negative start last. Time spans throw where the plain
    // integers saturate.
    EXPECT_THROW(calc(max, TimeSpan(10), 1.0f), std::overflow_error);
    EXPECT_THROW(calc(TimeSpan(0), max, 2.0f), std::overflow_error);
    EXPECT_THROW(RuntimeBridge::GetDeltaFunc<TimeSpan>()(TimeSpan(-10), max), std::overflow_error);
}

TEST(Calculation, TextIsTypedOutAtWholeCodePoints) {
    const auto delta = RuntimeBridge::GetDeltaFunc<std::string>();
    const auto calc = RuntimeBridge::GetFunc<std::string>();
    const auto offset = RuntimeBridge::GetOffsetFunc<std::string>();
    // For text the delta is the whole target; the start text plays no part in it.
    const std::string target = delta("ignored", "abcde");
    struct Case {
        float progress;
        const char* expected;
    };
    // The number of characters shown is the length times progress, rounded down: 5 * 0.39 = 1.95
    // shows one, 5 * 0.4 = 2 shows two.
    for (const Case& c : {Case{0, ""}, Case{0.2f, "a"}, Case{0.39f, "a"}, Case{0.4f, "ab"}, Case{1, "abcde"}})
        EXPECT_EQ(calc("", target, c.progress), c.expected) << c.progress;
    // Additive: the target is typed behind the text the member had.
    EXPECT_EQ(offset("", "xyz", 0.5f, "1234567"), "1234567x");
    // Multi-byte characters are never cut in half.
    EXPECT_EQ(calc("", "\xC3\xA9t\xC3\xA9", 0.34f), "\xC3\xA9");
    // Two characters of four bytes each: half of two is one, so exactly the first four bytes
    // appear.
    EXPECT_EQ(calc("", "\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB6", 0.5f), "\xF0\x9F\x8E\xB5");
}

// Text cannot overshoot as numbers do, so progress is held between nothing and the full text. Not
// a number counts as no progress.
TEST(Calculation, TextProgressOutsideZeroToOneSaturates) {
    const auto calc = RuntimeBridge::GetFunc<std::string>();
    EXPECT_EQ(calc("", "abc", -0.3f), "");
    EXPECT_EQ(calc("", "abc", 1.4f), "abc");
    EXPECT_EQ(calc("", "abc", std::nanf("")), "");
}

using ObjectReferenceCalculation = TweskaTest::TweskaFixture;

TEST_F(ObjectReferenceCalculation, SwitchesAtProgressOne) {
    Engine::GameObject* a = Engine::GameObject::Create("a");
    Engine::GameObject* b = Engine::GameObject::Create("b");
    const ObjectReference ra(a), rb(b);
    const auto delta = RuntimeBridge::GetDeltaFunc<ObjectReference>();
    const auto calc = RuntimeBridge::GetFunc<ObjectReference>();
    const auto offset = RuntimeBridge::GetOffsetFunc<ObjectReference>();
    EXPECT_EQ(calc(ra, delta(ra, rb), 0.999f), ra);
    EXPECT_EQ(calc(ra, delta(ra, rb), 1.0f), rb);
    // The offset has no meaning for references: the result at progress 1 is the target alone.
    EXPECT_EQ(offset(ra, rb, 1.0f, ra), rb);
}

// A type no calculation is generated for.
struct Sprite {
    int id = 0;
    bool operator==(const Sprite&) const = default;
};

TEST(RuntimeBridge, InstallsOneStepFunctionPerTypeAndShape) {
    // The table of functions outlives a single test, so this must be the first request for Sprite
    // in the process. The next test installs the same functions.
    ASSERT_FALSE(GeneratedCalculation::Holds(CalculationShape::Calculate, typeid(Sprite)));
    const std::size_t before = GeneratedCalculation::Size(CalculationShape::Calculate);
    const auto first = RuntimeBridge::GetFunc<Sprite>();
    EXPECT_EQ(first, &RuntimeBridge::StepCalculate<Sprite>);
    EXPECT_TRUE(GeneratedCalculation::Holds(CalculationShape::Calculate, typeid(Sprite)));
    // Each shape is filled in separately: asking for the calculation does not bring in the delta
    // function.
    EXPECT_FALSE(GeneratedCalculation::Holds(CalculationShape::Delta, typeid(Sprite)));
    EXPECT_EQ(RuntimeBridge::GetFunc<Sprite>(), first);
    // Two requests were made but only one entry was added, so the second call found the first
    // one's function.
    EXPECT_EQ(GeneratedCalculation::Size(CalculationShape::Calculate), before + 1);
    // A generated type is found, not replaced.
    const std::size_t generated = GeneratedCalculation::Size(CalculationShape::Calculate);
    EXPECT_NE(RuntimeBridge::GetFunc<float>(), &RuntimeBridge::StepCalculate<float>);
    EXPECT_EQ(GeneratedCalculation::Size(CalculationShape::Calculate), generated);
}

TEST(RuntimeBridge, StepFunctionsKeepTheStartUntilProgressReachesOne) {
    const Sprite a{1}, b{2};
    const auto delta = RuntimeBridge::GetDeltaFunc<Sprite>();
    const auto calc = RuntimeBridge::GetFunc<Sprite>();
    const auto offset = RuntimeBridge::GetOffsetFunc<Sprite>();
    EXPECT_EQ(calc(a, delta(a, b), 0.999f), a);
    EXPECT_EQ(calc(a, delta(a, b), 1.0f), b);
    EXPECT_EQ(calc(a, delta(a, b), 1.5f), b);
    // Not a number never counts as having reached 1, so the start is kept.
    EXPECT_EQ(calc(a, delta(a, b), std::nanf("")), a);
    // The offset Sprite{9} must not show up on either side of the switch.
    EXPECT_EQ(offset(a, delta(a, b), 0.5f, Sprite{9}), a);
    EXPECT_EQ(offset(a, delta(a, b), 1.0f, Sprite{9}), b);
    // Truth values, enumerations and integer vectors are not generated either.
    EXPECT_EQ(RuntimeBridge::GetFunc<bool>()(false, true, 0.5f), false);
    // Interpolation would give {2, 2} halfway; stepping keeps the start.
    EXPECT_EQ((RuntimeBridge::GetFunc<Engine::Vector2Int>()({0, 0}, {4, 4}, 0.5f)),
              (Engine::Vector2Int{0, 0}));
}

} // namespace
