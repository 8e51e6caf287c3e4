// Tweska::CodeGen::GeneratedCalculation: the delta, calculate and offset functions per value type.
#pragma once

#include "src/Tweska/CodeGen/CalculateFunctions.h"

#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace Tweska::CodeGen {

// Which of the three calculation maps an entry lives in.
enum class CalculationShape { Delta, Calculate, Offset };

// The registry of calculation functions, keyed by the exact value type. It
// holds fifteen interpolated types from the start: time spans, colours, 2-, 3-
// and 4-component vectors, the 16-, 32- and 64-bit integers, float, double,
// text (typed out code point by code point) and object references. The
// runtime bridge adds step functions for every other type it is asked for.
// Filled on first use; entries are never removed or replaced. Main thread.
class GeneratedCalculation {
public:
    // The function of E in the given map, or null when E has none.
    template <typename E> static DeltaCalculateFunction<E> FindDelta() {
        return reinterpret_cast<DeltaCalculateFunction<E>>(Find(CalculationShape::Delta, typeid(E)));
    }
    template <typename E> static CalculateFunction<E> FindCalculate() {
        return reinterpret_cast<CalculateFunction<E>>(Find(CalculationShape::Calculate, typeid(E)));
    }
    template <typename E> static OffsetCalculateFunction<E> FindOffset() {
        return reinterpret_cast<OffsetCalculateFunction<E>>(Find(CalculationShape::Offset, typeid(E)));
    }

    // True when the map holds an entry for the type.
    static bool Holds(CalculationShape shape, std::type_index valueType) { return Find(shape, valueType); }
    // Number of entries in one map.
    static std::size_t Size(CalculationShape shape);

    // Adds function under valueType unless an entry exists; returns the entry
    // now stored. The function must have the shape of the map for that type.
    using ErasedFunction = void (*)();
    static ErasedFunction Add(CalculationShape shape, std::type_index valueType, ErasedFunction function);

private:
    static ErasedFunction Find(CalculationShape shape, std::type_index valueType);
};

} // namespace Tweska::CodeGen
