// The calculation functions of the fifteen interpolated value types and their registry.
#include "src/Tweska/CodeGen/GeneratedCalculation.h"

#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Tweska::CodeGen {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Single-precision steps are computed one operation at a time, in the order
// written: multiply the delta by the progress, add the start, add the offset.

// ---- time span: exact ticks, the product rounded half to even ----

[[noreturn]] void TimeSpanOverflow() {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
}

TimeSpan _vex_generated_calc_delta(const TimeSpan& a, const TimeSpan& b) {
    std::int64_t ticks = 0;
    // The builtin reports overflow instead of running into undefined signed arithmetic. A start of
    // -1 and a target of the largest 64-bit value would need one tick more than fits, so it
    // throws.
    if (__builtin_sub_overflow(b.count(), a.count(), &ticks))
        TimeSpanOverflow();
    return TimeSpan(ticks);
}
TimeSpan _vex_generated_calc(const TimeSpan& a, const TimeSpan& b, float p) {
    // Tested first so that not-a-number gets its own exception; the range test below would
    // otherwise report it as an overflow.
    if (std::isnan(p))
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // The default rounding mode rounds half to even.
    const double product = std::nearbyint(static_cast<double>(b.count()) * static_cast<double>(p));
    // The upper bound is strict because 2^63 is one past the largest tick count, while -2^63
    // itself fits. Writing the test as a negated range also catches a not-a-number product, such
    // as a delta of 0 times infinite progress. Without the test, the cast to an integer could be
    // undefined.
    if (!(product >= -9223372036854775808.0 && product < 9223372036854775808.0))
        TimeSpanOverflow();
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(a.count(), static_cast<std::int64_t>(product), &ticks))
        TimeSpanOverflow();
    return TimeSpan(ticks);
}
TimeSpan _vex_generated_calc_offset(const TimeSpan& a, const TimeSpan& b, float p, const TimeSpan& o) {
    std::int64_t ticks = 0;
    // The plain step has to fit on its own before the offset is added, so a negative offset cannot
    // rescue a step that has already overflowed.
    if (__builtin_add_overflow(_vex_generated_calc(a, b, p).count(), o.count(), &ticks))
        TimeSpanOverflow();
    return TimeSpan(ticks);
}

// ---- colour and vectors: per channel, nothing clamped ----

Color _vex_generated_calc_delta(const Color& a, const Color& b) {
    return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
}
// Alpha is handled like the other channels. A red going from 0.75 to 0.25 has a delta of -0.5, so
// progress 0.5 gives 0.5 and an overshoot to 2 gives -0.25.
Color _vex_generated_calc(const Color& a, const Color& b, float p) {
    return {a.r + b.r * p, a.g + b.g * p, a.b + b.b * p, a.a + b.a * p};
}
Color _vex_generated_calc_offset(const Color& a, const Color& b, float p, const Color& o) {
    const Color v = _vex_generated_calc(a, b, p);
    return {v.r + o.r, v.g + o.g, v.b + o.b, v.a + o.a};
}

Vector3 _vex_generated_calc_delta(const Vector3& a, const Vector3& b) {
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}
// Each component moves in a straight line with no notion of angles. A component going from 350 to
// 10 has a delta of -340 and passes 180 at half progress, rather than taking the short way through
// 360.
Vector3 _vex_generated_calc(const Vector3& a, const Vector3& b, float p) {
    return {a.x + b.x * p, a.y + b.y * p, a.z + b.z * p};
}
Vector3 _vex_generated_calc_offset(const Vector3& a, const Vector3& b, float p, const Vector3& o) {
    const Vector3 v = _vex_generated_calc(a, b, p);
    return {v.x + o.x, v.y + o.y, v.z + o.z};
}

Vector2 _vex_generated_calc_delta(const Vector2& a, const Vector2& b) {
    return {b.x - a.x, b.y - a.y};
}
Vector2 _vex_generated_calc(const Vector2& a, const Vector2& b, float p) {
    return {a.x + b.x * p, a.y + b.y * p};
}
Vector2 _vex_generated_calc_offset(const Vector2& a, const Vector2& b, float p, const Vector2& o) {
    const Vector2 v = _vex_generated_calc(a, b, p);
    return {v.x + o.x, v.y + o.y};
}

Vector4 _vex_generated_calc_delta(const Vector4& a, const Vector4& b) {
    return {b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
}
Vector4 _vex_generated_calc(const Vector4& a, const Vector4& b, float p) {
    return {a.x + b.x * p, a.y + b.y * p, a.z + b.z * p, a.w + b.w * p};
}
Vector4 _vex_generated_calc_offset(const Vector4& a, const Vector4& b, float p, const Vector4& o) {
    const Vector4 v = _vex_generated_calc(a, b, p);
    return {v.x + o.x, v.y + o.y, v.z + o.z, v.w + o.w};
}

// ---- integers: wrapping deltas, steps in single precision ----

// Truncates toward zero, saturating at the type's bounds; not a number gives 0.
template <typename I> I SaturatingTruncate(float x) {
    // Must come first: comparisons with not-a-number are false, so it would fall through to the
    // cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    // The bounds are compared as floats. For 32-bit signed integers the maximum 2147483647 becomes
    // 2147483648.0f, which is why the test below uses >=: that value must not reach the cast. For
    // unsigned types the lowest bound is 0, so negative input gives 0.
    constexpr float lowest = static_cast<float>(std::numeric_limits<I>::min());
    constexpr float highest = static_cast<float>(std::numeric_limits<I>::max());
    if (x <= lowest)
        return std::numeric_limits<I>::min();
    if (x >= highest)
        return std::numeric_limits<I>::max();
    return static_cast<I>(x);
}

// The 16-bit types wrap: the truncated value taken modulo 2^16.
template <typename I> I WrappingTruncate16(float x) {
    // Going through 64 bits keeps the low 16 bits of any value in that range: 70000 becomes 4464,
    // and for the signed type 40000 becomes -25536. Values beyond 64 bits are saturated before
    // they wrap.
    return static_cast<I>(static_cast<std::uint16_t>(SaturatingTruncate<std::int64_t>(x)));
}

template <typename I> I WrappingDelta(I a, I b) {
    using U = std::make_unsigned_t<I>;
    // Unsigned subtraction wraps without undefined behaviour, and the outer cast to U undoes the
    // promotion of 16-bit operands to int. For std::uint16_t, 10 to 4 gives 65530; at progress 1
    // the step reaches 65540, which wraps back to 4.
    return static_cast<I>(static_cast<U>(static_cast<U>(b) - static_cast<U>(a)));
}

// How an integer operand reaches single precision: directly, except for the
// unsigned 64-bit type, which goes by way of double precision.
template <typename I> float ToSingle(I v) {
    // The detour rounds twice, which can change the result. 2^60 + 2^36 + 1 loses its final 1 in
    // double precision and then rounds down to 2^60, whereas a direct conversion would round up to
    // 2^60 + 2^37.
    if constexpr (std::is_same_v<I, std::uint64_t>)
        return static_cast<float>(static_cast<double>(v));
    else
        return static_cast<float>(v);
}

// Fractions are cut toward zero, not down: start 10 with delta 5 at progress 0.5 gives 12, and
// start -10 with delta -5 gives -12. Above 2^24 single precision cannot hold every integer, so
// 16777217 comes back as 16777216 even with a delta of 0.
template <typename I> I IntegerCalc(I a, I b, float p) {
    const float x = ToSingle(b) * p + ToSingle(a);
    if constexpr (sizeof(I) == 2)
        return WrappingTruncate16<I>(x);
    else
        return SaturatingTruncate<I>(x);
}

template <typename I> I IntegerCalcOffset(I a, I b, float p, I o) {
    // The offset joins before the truncation, so this is not the plain step plus the offset. Start
    // 0, delta 1, progress 0.5 and offset -1 give -0.5 and so 0, while truncating first would give
    // -1.
    const float x = ToSingle(b) * p + ToSingle(a) + ToSingle(o);
    if constexpr (sizeof(I) == 2)
        return WrappingTruncate16<I>(x);
    else
        return SaturatingTruncate<I>(x);
}

// Generates ordinary overloads that take const references, matching the function pointer types in
// CalculateFunctions.h. The templates above take their operands by value and could not be stored
// under those types.
#define TWESKA_INTEGER_CALCULATIONS(I)                                                                       \
    I _vex_generated_calc_delta(const I& a, const I& b) {                                                    \
        return WrappingDelta<I>(a, b);                                                                       \
    }                                                                                                        \
    I _vex_generated_calc(const I& a, const I& b, float p) {                                                 \
        return IntegerCalc<I>(a, b, p);                                                                      \
    }                                                                                                        \
    I _vex_generated_calc_offset(const I& a, const I& b, float p, const I& o) {                              \
        return IntegerCalcOffset<I>(a, b, p, o);                                                             \
    }

TWESKA_INTEGER_CALCULATIONS(std::uint16_t)
TWESKA_INTEGER_CALCULATIONS(std::int16_t)
TWESKA_INTEGER_CALCULATIONS(std::uint32_t)
TWESKA_INTEGER_CALCULATIONS(std::int32_t)
TWESKA_INTEGER_CALCULATIONS(std::uint64_t)
TWESKA_INTEGER_CALCULATIONS(std::int64_t)

#undef TWESKA_INTEGER_CALCULATIONS

// ---- floating point ----

float _vex_generated_calc_delta(const float& a, const float& b) {
    return b - a;
}
// The delta was already rounded, so progress 1 need not give the target exactly. From 100000000 to
// 1 the delta rounds to -100000000, and the end value is 0.
float _vex_generated_calc(const float& a, const float& b, float p) {
    return b * p + a;
}
float _vex_generated_calc_offset(const float& a, const float& b, float p, const float& o) {
    return b * p + a + o;
}

double _vex_generated_calc_delta(const double& a, const double& b) {
    return b - a;
}
double _vex_generated_calc(const double& a, const double& b, float p) {
    // The progress is widened before the product, so the arithmetic is in double precision, but
    // the progress itself keeps only float resolution: 0.1f times a delta of 10 gives about
    // 1.000000015.
    return static_cast<double>(p) * b + a;
}
double _vex_generated_calc_offset(const double& a, const double& b, float p, const double& o) {
    return static_cast<double>(p) * b + a + o;
}

// ---- text: the target typed out ----

// The byte length of the first count code points of UTF-8 text.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte begins a code point.
        // Stopping at the start of the next one keeps the last counted code point whole: in "aéb"
        // (bytes 61 C3 A9 62) a count of 2 returns 3 bytes. A count at or above the total returns
        // the full size.
        if ((byte & 0xC0) != 0x80) {
            if (seen == count)
                return i;
            ++seen;
        }
    }
    return text.size();
}

// Counts the same leading bytes as PrefixBytes, and the two must agree for the full count to
// select the whole text. A letter followed by a combining mark counts as two.
std::size_t CodePointCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The delta is the target text itself; the start plays no part. The prefix is
// cut at whole code points, and an overshooting progress saturates at the empty
// text and the whole target instead of failing, so no character is ever split
// and one tween cannot stop the others.
std::string _vex_generated_calc_delta(const std::string& /*a*/, const std::string& b) {
    return b;
}
std::string _vex_generated_calc(const std::string& /*a*/, const std::string& b, float p) {
    const std::size_t length = CodePointCount(b);
    // Truncation makes a character appear only once its full share of the progress is reached:
    // with 5 code points, progress 0.5 gives 2.5 and shows 2.
    const float n = std::trunc(static_cast<float>(length) * p);
    std::size_t count = 0;
    // Handling the top end first means the cast below sees only positive values under the length.
    // Negative or not-a-number results match neither branch and leave the count at 0.
    if (n >= static_cast<float>(length))
        count = length;
    else if (n > 0.0f)
        count = static_cast<std::size_t>(n);
    return b.substr(0, PrefixBytes(b, count));
}
std::string _vex_generated_calc_offset(const std::string& a, const std::string& b, float p,
                                       const std::string& o) {
    // The offset text goes in front in full, whatever the progress, and the typed part follows it.
    return o + _vex_generated_calc(a, b, p);
}

// ---- object references: switch to the target at progress 1 ----

ObjectReference _vex_generated_calc_delta(const ObjectReference& /*a*/, const ObjectReference& b) {
    return b;
}
ObjectReference _vex_generated_calc(const ObjectReference& a, const ObjectReference& b, float p) {
    return p >= 1.0f ? b : a;
}
// References cannot be added, so the offset is ignored and the result equals the plain step.
ObjectReference _vex_generated_calc_offset(const ObjectReference& a, const ObjectReference& b, float p,
                                           const ObjectReference& /*o*/) {
    return p >= 1.0f ? b : a;
}

// ---- the maps ----

using ErasedFunction = GeneratedCalculation::ErasedFunction;
using Map = std::unordered_map<std::type_index, ErasedFunction>;

// Holds one map per calculation shape, with function pointers erased to a common type. A pointer
// must be cast back to the exact shape and value type it was stored with before it is called; any
// other call is undefined behaviour.
struct Maps {
    Map delta;
    Map calculate;
    Map offset;

    template <typename E> void Register() {
        // The static_cast picks the overload for E by its signature; the overloaded name alone
        // would be ambiguous in the reinterpret_cast.
        delta.emplace(typeid(E), reinterpret_cast<ErasedFunction>(
                                     static_cast<DeltaCalculateFunction<E>>(&_vex_generated_calc_delta)));
        calculate.emplace(typeid(E), reinterpret_cast<ErasedFunction>(
                                         static_cast<CalculateFunction<E>>(&_vex_generated_calc)));
        offset.emplace(typeid(E), reinterpret_cast<ErasedFunction>(
                                      static_cast<OffsetCalculateFunction<E>>(&_vex_generated_calc_offset)));
    }

    // A value type has to be listed here as well as have its three overloads above. Keys are exact
    // types, so one that is not listed, such as bool, has no entry until Add supplies one.
    Maps() {
        Register<TimeSpan>();
        Register<Color>();
        Register<Vector3>();
        Register<Vector2>();
        Register<Vector4>();
        Register<std::uint16_t>();
        Register<std::int16_t>();
        Register<std::uint32_t>();
        Register<std::int32_t>();
        Register<std::uint64_t>();
        Register<std::int64_t>();
        Register<float>();
        Register<double>();
        Register<std::string>();
        Register<ObjectReference>();
    }

    Map& Of(CalculationShape shape) {
        switch (shape) {
        case CalculationShape::Delta:
            return delta;
        case CalculationShape::Calculate:
            return calculate;
        case CalculationShape::Offset:
            break;
        }
        // Anything other than Delta and Calculate ends here, which gives the function a result on
        // every path.
        return offset;
    }
};

Maps& TheMaps() {
    // Built on the first call, so the registry also works when static initialisers in other source
    // files use it.
    static Maps maps;
    return maps;
}

} // namespace

ErasedFunction GeneratedCalculation::Find(CalculationShape shape, std::type_index valueType) {
    const Map& map = TheMaps().Of(shape);
    const auto it = map.find(valueType);
    // An unknown value type yields null rather than an exception, so callers must test the result
    // before casting and calling it.
    return it == map.end() ? nullptr : it->second;
}

ErasedFunction GeneratedCalculation::Add(CalculationShape shape, std::type_index valueType,
                                         ErasedFunction function) {
    // The first function for a type wins: emplace leaves an existing entry alone, and the return
    // value is the one in the map, which may differ from the argument. Callers should go on with
    // the returned pointer.
    return TheMaps().Of(shape).emplace(valueType, function).first->second;
}

std::size_t GeneratedCalculation::Size(CalculationShape shape) {
    // Counts the built-in types plus whatever Add has put into this shape's map, so the three
    // shapes can differ in size.
    return TheMaps().Of(shape).size();
}

} // namespace Tweska::CodeGen
