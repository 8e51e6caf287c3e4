// Tweska::CodeGen::RuntimeBridge: the one door from tweens and state values to the generated tables.
#pragma once

#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "src/Tweska/CodeGen/GeneratedCalculation.h"

#include <cmath>
#include <string_view>
#include <typeinfo>

namespace Tweska::CodeGen {

// Looks up calculation functions by value type and accessors by (target
// type, member name), once, when a tween part or state value is built. A
// calculation request always succeeds: a type without generated calculations
// gets step functions (the start until progress reaches 1, then the target),
// registered so that later requests find them. An accessor request may miss;
// the miss is remembered and the caller then uses the member's description.
// Main thread.
class RuntimeBridge {
public:
    // The delta, calculate and offset functions of E.
    template <typename E> static DeltaCalculateFunction<E> GetDeltaFunc() {
        if (auto found = GeneratedCalculation::FindDelta<E>())
            return found;
        return reinterpret_cast<DeltaCalculateFunction<E>>(
            GeneratedCalculation::Add(CalculationShape::Delta, typeid(E),
                                      reinterpret_cast<GeneratedCalculation::ErasedFunction>(&StepDelta<E>)));
    }
    template <typename E> static CalculateFunction<E> GetFunc() {
        if (auto found = GeneratedCalculation::FindCalculate<E>())
            return found;
        return reinterpret_cast<CalculateFunction<E>>(GeneratedCalculation::Add(
            CalculationShape::Calculate, typeid(E),
            reinterpret_cast<GeneratedCalculation::ErasedFunction>(&StepCalculate<E>)));
    }
    template <typename E> static OffsetCalculateFunction<E> GetOffsetFunc() {
        if (auto found = GeneratedCalculation::FindOffset<E>())
            return found;
        return reinterpret_cast<OffsetCalculateFunction<E>>(GeneratedCalculation::Add(
            CalculationShape::Offset, typeid(E),
            reinterpret_cast<GeneratedCalculation::ErasedFunction>(&StepOffsetCalculate<E>)));
    }

    // True with the generated getter of member of T; false (remembering the
    // miss) when there is none. Throws std::bad_cast when the entry was
    // registered with another value type than E.
    template <typename T, typename E>
    static bool TryGetGetter(std::string_view member, GeneratedAccessors::Getter<T, E>& getter) {
        getter = reinterpret_cast<GeneratedAccessors::Getter<T, E>>(
            Lookup<E>(AccessorTable::Getters, typeid(T), member));
        return getter != nullptr;
    }
    // The same for the setter; getter and setter misses are remembered apart.
    template <typename T, typename E>
    static bool TryGetSetter(std::string_view member, GeneratedAccessors::Setter<T, E>& setter) {
        setter = reinterpret_cast<GeneratedAccessors::Setter<T, E>>(
            Lookup<E>(AccessorTable::Setters, typeid(T), member));
        return setter != nullptr;
    }

    // The step functions every type without generated calculations animates with.
    template <typename E> static E StepCalculate(const E& start, const E& delta, float progress) {
        return progress >= 1.0f ? delta : start;
    }
    template <typename E>
    static E StepOffsetCalculate(const E& start, const E& delta, float progress, const E& /*offset*/) {
        return progress >= 1.0f ? delta : start;
    }
    template <typename E> static E StepDelta(const E& /*start*/, const E& to) { return to; }

private:
    template <typename E>
    static GeneratedAccessors::ErasedFunction Lookup(AccessorTable table, std::type_index owner,
                                                     std::string_view member) {
        const GeneratedAccessors::Entry* entry = GeneratedAccessors::Find(table, owner, member);
        if (!entry) {
            GeneratedAccessors::AddMiss(table, owner, member);
            return nullptr;
        }
        if (entry->Function && entry->ValueType != typeid(E))
            throw std::bad_cast();
        return entry->Function;
    }
};

} // namespace Tweska::CodeGen
