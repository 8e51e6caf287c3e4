// Tweska::CodeGen::MemberInfo: the declared description of one animatable member of a type.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tweska::CodeGen {

// What kind of member a description names.
enum class MemberKind { Field, Property, Other };

// One member of type T with value type E: its declared name, its kind and a
// read and a write on a target. It is how tweens and state values select the
// member they animate: they look its generated accessors up by (T, Name) and
// fall back to Read and Write here when the table has none. Anything that is
// not a description of a member does not compile as a selector.
//
// Make one with TWESKA_FIELD(Type, field) for a data member or
// TWESKA_PROPERTY(Type, Name) for a Name() / SetName(v) pair; both are
// constant expressions, so descriptions can be declared as constants next to
// the types they describe.
template <typename T, typename E> struct MemberInfo {
    using OwnerType = T;
    using ValueType = E;

    std::string_view Name;
    MemberKind Kind = MemberKind::Other;
    E (*Read)(T&) = nullptr;
    void (*Write)(T&, const E&) = nullptr;

    // True for a description that names no member (default-made).
    constexpr bool IsEmpty() const { return Name.empty(); }

    // A description of a member that is neither field nor property: reading
    // it through the description fails at run time.
    static constexpr MemberInfo Other(std::string_view name) { return MemberInfo{name, MemberKind::Other}; }
};

namespace Detail {

template <typename T, auto Field> using FieldValue = std::remove_cvref_t<decltype(std::declval<T&>().*Field)>;

template <typename T, auto Field> FieldValue<T, Field> ReadField(T& target) {
    return target.*Field;
}
template <typename T, auto Field> void WriteField(T& target, const FieldValue<T, Field>& value) {
    target.*Field = value;
}

template <typename T, auto Getter>
using PropertyValue = std::remove_cvref_t<std::invoke_result_t<decltype(Getter), T&>>;

template <typename T, auto Getter> PropertyValue<T, Getter> ReadProperty(T& target) {
    return std::invoke(Getter, target);
}
template <typename T, auto Getter, auto Setter>
void WriteProperty(T& target, const PropertyValue<T, Getter>& value) {
    std::invoke(Setter, target, value);
}

} // namespace Detail

// The description of data member Field of T.
template <typename T, auto Field>
requires std::is_member_object_pointer_v<decltype(Field)>
constexpr MemberInfo<T, Detail::FieldValue<T, Field>> MakeField(std::string_view name) {
    return {name, MemberKind::Field, &Detail::ReadField<T, Field>, &Detail::WriteField<T, Field>};
}

// The description of the property of T read by Getter and written by Setter.
template <typename T, auto Getter, auto Setter>
requires std::is_member_function_pointer_v<decltype(Getter)> && std::is_invocable_v < decltype(Setter), T&,
    const Detail::PropertyValue<T, Getter>
& > constexpr MemberInfo<T, Detail::PropertyValue<T, Getter>> MakeProperty(std::string_view name) {
    return {name, MemberKind::Property, &Detail::ReadProperty<T, Getter>,
            &Detail::WriteProperty<T, Getter, Setter>};
}

} // namespace Tweska::CodeGen

// The description of data member `field` of Type, named after it.
#define TWESKA_FIELD(Type, field) ::Tweska::CodeGen::MakeField<Type, &Type::field>(#field)

// The description of the property `Name` of Type: read by Name(), written by SetName(v).
#define TWESKA_PROPERTY(Type, Name)                                                                          \
    ::Tweska::CodeGen::MakeProperty<Type, &Type::Name, &Type::Set##Name>(#Name)
