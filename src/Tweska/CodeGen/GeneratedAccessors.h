// Tweska::CodeGen::GeneratedAccessors: typed getters and setters of animatable members, by (type, name).
#pragma once

#include "src/Tweska/CodeGen/MemberInfo.h"

#include <cstddef>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Tweska::CodeGen {

// Which of the two accessor maps an entry lives in.
enum class AccessorTable { Getters, Setters };

// The registry of generated accessors. A key is the exact type the accessor
// was made for (no walk along the class hierarchy) and the member's declared
// name, compared case-sensitively. The library registers the engine's own
// animatable members; code that defines further animatable types registers
// theirs next to them with TWESKA_GENERATE_ACCESSORS. Besides registrations
// the maps only gain the cached misses of the runtime bridge (keys without a
// function). Main thread (registrations may also run during static
// initialisation).
class GeneratedAccessors {
public:
    template <typename T, typename E> using Getter = E (*)(T&);
    template <typename T, typename E> using Setter = void (*)(T&, const E&);
    using ErasedFunction = void (*)();

    // One entry: the function, or null for a cached miss, and the value type it has.
    struct Entry {
        std::type_index ValueType;
        ErasedFunction Function;
    };

    // Registers the accessors of member of T; a null getter or setter leaves
    // that map alone. Entries are never replaced: a key already present (a
    // registration or a cached miss) in a map being filled throws
    // std::logic_error, and neither map changes.
    template <typename T, typename E>
    static void Register(std::string_view member, Getter<T, E> getter, Setter<T, E> setter) {
        if ((getter && Find(AccessorTable::Getters, typeid(T), member)) ||
            (setter && Find(AccessorTable::Setters, typeid(T), member)))
            RefuseSecond(typeid(T), member);
        if (getter)
            Put(AccessorTable::Getters, typeid(T), member, typeid(E),
                reinterpret_cast<ErasedFunction>(getter));
        if (setter)
            Put(AccessorTable::Setters, typeid(T), member, typeid(E),
                reinterpret_cast<ErasedFunction>(setter));
    }
    // Registers a described member's read and write as its generated accessors.
    template <typename T, typename E> static void Register(const MemberInfo<T, E>& member) {
        Register<T, E>(member.Name, member.Read, member.Write);
    }

    // A dense form of a member's generated setter, for types that keep what the setter touches
    // apart from the object, in memory dense across objects: DenseTarget finds that state of an
    // object and DenseSetter sets the member there, with the same effects as the setter. The
    // instant driver writes a held part through it (see RuntimeAnimationBase). Registered only
    // for members with a generated setter of the same value type; a second registration of a
    // key throws std::logic_error.
    template <typename T> using DenseTarget = void* (*)(T&);
    template <typename E> using DenseSetter = void (*)(void*, const E&);
    struct DenseEntry {
        std::type_index ValueType;
        ErasedFunction Target;
        ErasedFunction Setter;
    };
    template <typename T, typename E>
    static void RegisterDense(std::string_view member, DenseTarget<T> target, DenseSetter<E> setter) {
        PutDense(typeid(T), member,
                 DenseEntry{typeid(E), reinterpret_cast<ErasedFunction>(target),
                            reinterpret_cast<ErasedFunction>(setter)});
    }
    // The dense form of (owner, member) with value type E, or null.
    template <typename T, typename E> static const DenseEntry* FindDense(std::string_view member) {
        const DenseEntry* entry = FindDenseEntry(typeid(T), member);
        return entry && entry->ValueType == typeid(E) ? entry : nullptr;
    }

    // The entry for (owner, member), or null when the key is absent.
    static const Entry* Find(AccessorTable table, std::type_index owner, std::string_view member);
    // Adds the key with no function; an existing key is left alone.
    static void AddMiss(AccessorTable table, std::type_index owner, std::string_view member);
    // Number of keys in one map, misses included.
    static std::size_t Size(AccessorTable table);

private:
    static void PutDense(std::type_index owner, std::string_view member, DenseEntry entry);
    static const DenseEntry* FindDenseEntry(std::type_index owner, std::string_view member);
    static void Put(AccessorTable table, std::type_index owner, std::string_view member,
                    std::type_index valueType, ErasedFunction function);
    [[noreturn]] static void RefuseSecond(std::type_index owner, std::string_view member);
};

// Registers its member's accessors when constructed; made by TWESKA_GENERATE_ACCESSORS.
struct AccessorRegistration {
    template <typename T, typename E> explicit AccessorRegistration(const MemberInfo<T, E>& member) {
        GeneratedAccessors::Register(member);
    }
};

// Registers the engine's own animatable members and those of the common adapter components; the
// registry calls it on first use.
void RegisterEngineAccessors();

} // namespace Tweska::CodeGen

#define TWESKA_CONCAT_INNER(a, b) a##b
#define TWESKA_CONCAT(a, b) TWESKA_CONCAT_INNER(a, b)

// At namespace scope in the .cpp that defines an animatable type: registers
// the generated accessors of the described member (a TWESKA_FIELD or
// TWESKA_PROPERTY) at start-up, e.g.
//   TWESKA_GENERATE_ACCESSORS(TWESKA_PROPERTY(UI::CanvasGroup, Alpha));
#define TWESKA_GENERATE_ACCESSORS(member)                                                                    \
    static const ::Tweska::CodeGen::AccessorRegistration TWESKA_CONCAT(tweskaAccessors_, __LINE__) {         \
        member                                                                                               \
    }
