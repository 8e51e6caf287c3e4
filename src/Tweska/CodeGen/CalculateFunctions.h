// The three calculation shapes every animated value type provides, and the value types they cover.
#pragma once

#include "engine/core/Object.h"

#include <chrono>
#include <cstdint>
#include <ratio>

namespace Tweska::CodeGen {

// (start, to) to the delta an animation covers.
template <typename E> using DeltaCalculateFunction = E (*)(const E& start, const E& to);

// (start, delta, eased progress) to the value at that progress. The progress is
// not clamped: overshooting eases give values below 0 and above 1.
template <typename E> using CalculateFunction = E (*)(const E& start, const E& delta, float progress);

// The same value with an offset added, for additive blending.
template <typename E>
using OffsetCalculateFunction = E (*)(const E& start, const E& delta, float progress, const E& offset);

// A time span in ticks of 100 ns, the unit of the time-span calculations.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A reference to any engine object: animated as a switch at progress 1.
using ObjectReference = Engine::Ref<Engine::Object>;

} // namespace Tweska::CodeGen
