// Tweska::CodeGen::TypeDescriptions: the declared public members of types, for editing tools.
#pragma once

#include "src/Tweska/CodeGen/MemberInfo.h"

#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tweska::CodeGen {

// One public member of a described type.
struct MemberDescription {
    std::string Name;
    MemberKind Kind = MemberKind::Other;
    // The member's value type; for a member that refers to an object (held
    // by pointer or reference) the object's type.
    std::type_index ValueType = typeid(void);
    // A property with a setter, or a field that is neither constant nor read-only.
    bool Writable = false;
    // Kept for old callers only; editing tools do not offer it.
    bool Obsolete = false;

    // The description of a described member (TWESKA_FIELD / TWESKA_PROPERTY);
    // writable when it has a write.
    template <typename T, typename E>
    static MemberDescription Of(const MemberInfo<T, E>& member, bool obsolete = false) {
        return {std::string(member.Name), member.Kind, typeid(std::remove_cvref_t<std::remove_pointer_t<E>>),
                member.Write != nullptr, obsolete};
    }
    // A property or field of value type E that can be read and written.
    template <typename E>
    static MemberDescription ReadWrite(std::string name, MemberKind kind = MemberKind::Property) {
        return {std::move(name), kind, typeid(std::remove_cvref_t<std::remove_pointer_t<E>>), true, false};
    }
    // A property or field of value type E that can only be read.
    template <typename E>
    static MemberDescription ReadOnly(std::string name, MemberKind kind = MemberKind::Property) {
        return {std::move(name), kind, typeid(std::remove_cvref_t<std::remove_pointer_t<E>>), false, false};
    }
};

// What a type shows of itself: its name, whether it is a reference type
// (an object reached through a pointer, whose members editing tools walk)
// or a value type (a number, vector, colour: a leaf), its base type, and its
// own public members in declared order. A type nobody described counts as a
// value type without members.
struct TypeDescription {
    std::type_index Type = typeid(void);
    std::string Name;
    bool IsReference = false;
    std::optional<std::type_index> Base;
    std::vector<MemberDescription> Members;
};

// The registry of type descriptions, keyed by the exact type. The library
// describes the engine's objects, components and transforms and the common
// adapter components; code that defines further types editing tools should
// see describes them with Register. Main thread.
class TypeDescriptions {
public:
    // Registers (or replaces) a description.
    static void Register(TypeDescription description);
    // The description of type, or null.
    static const TypeDescription* Find(std::type_index type);
    // Whether type was described as a reference type.
    static bool IsReference(std::type_index type);
    // The described name, or the compiler's name of the type when nobody described it.
    static std::string NameOf(std::type_index type);
    // Every public member of type: its own in declared order, then its base's, and so on.
    static std::vector<const MemberDescription*> PublicMembers(std::type_index type);
};

// Describes the engine's and the common adapter components' types; the registry calls it on first use.
void RegisterEngineTypeDescriptions();

} // namespace Tweska::CodeGen
