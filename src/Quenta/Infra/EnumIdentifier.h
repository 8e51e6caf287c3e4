// Quenta::EnumIdentifier: a key made of an enumeration type and one of its values, with the
// enumeration's member names registered by QUENTA_ENUM_NAMES.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Quenta {

// The member names of the registered enumerations.
class EnumNames {
public:
    // Records the full name of an enumeration and its (value, member name) pairs.
    static void Register(std::type_index type, std::string fullName, std::vector<std::pair<std::int32_t, std::string>> members);
    // The registered full name, or the demangled C++ name.
    static std::string FullName(std::type_index type);
    // The name of the member with this value, or nothing.
    static std::optional<std::string> MemberName(std::type_index type, std::int32_t value);
    // Splits "A, B = 2, C" into member names (initialisers dropped); used by the macro.
    static std::vector<std::string> SplitMembers(std::string_view list);
};

// Equality and hashing use Type and Value; the cached Name takes no part.
class EnumIdentifier {
public:
    EnumIdentifier() : type_(typeid(void)) {}
    EnumIdentifier(std::type_index type, std::int32_t value) : value_(value), type_(type) {}

    template <typename T>
        requires std::is_enum_v<T>
    static EnumIdentifier Wrap(T identifier) {
        return EnumIdentifier(typeid(T), static_cast<std::int32_t>(identifier));
    }
    // An identifier held without its static type.
    static EnumIdentifier WrapType(std::type_index type, std::int32_t identifier) { return {type, identifier}; }

    std::int32_t Value() const { return value_; }
    std::type_index Type() const { return type_; }
    // The cached text, absent until ToString ran on this copy.
    const std::optional<std::string>& Name() const { return name_; }
    // The enumeration's full name + "." + the member's name (nothing after the dot when no member
    // has the value); cached in this copy.
    const std::string& ToString() const;

    template <typename T> T As() const { return static_cast<T>(value_); }

    bool Equals(const EnumIdentifier& other) const { return value_ == other.value_ && type_ == other.type_; }
    friend bool operator==(const EnumIdentifier& a, const EnumIdentifier& b) { return a.Equals(b); }
    // The type's hash + 31 × Value + 16337, wrapping in 32 bits.
    std::int32_t GetHashCode() const;

private:
    std::int32_t value_ = 0;
    std::type_index type_;
    mutable std::optional<std::string> name_;
};

} // namespace Quenta

template <> struct std::hash<Quenta::EnumIdentifier> {
    std::size_t operator()(const Quenta::EnumIdentifier& id) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(id.GetHashCode()));
    }
};

// At namespace scope in one .cpp: registers the member names of an enumeration, listed in order,
// e.g. QUENTA_ENUM_NAMES(Game::Effects, HitEffect, MissEffect). Members with initialisers are
// listed by name only.
#define QUENTA_ENUM_NAMES_CONCAT_INNER(a, b) a##b
#define QUENTA_ENUM_NAMES_CONCAT(a, b) QUENTA_ENUM_NAMES_CONCAT_INNER(a, b)
#define QUENTA_ENUM_NAMES(EnumType, ...)                                                                     \
    static const bool QUENTA_ENUM_NAMES_CONCAT(quentaEnumNames_, __LINE__) = [] {                            \
        using enum EnumType;                                                                                 \
        const EnumType values[] = {__VA_ARGS__};                                                             \
        const auto names = ::Quenta::EnumNames::SplitMembers(#__VA_ARGS__);                                  \
        std::vector<std::pair<std::int32_t, std::string>> members;                                           \
        for (std::size_t i = 0; i < names.size() && i < std::size(values); ++i)                              \
            members.emplace_back(static_cast<std::int32_t>(values[i]), names[i]);                            \
        ::Quenta::EnumNames::Register(typeid(EnumType), #EnumType, std::move(members));                      \
        return true;                                                                                         \
    }()
