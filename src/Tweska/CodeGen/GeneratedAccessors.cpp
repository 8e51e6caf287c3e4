// The accessor maps (getters, setters, dense setters), filled with the engine's members on first use.
#include "src/Tweska/CodeGen/GeneratedAccessors.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace Tweska::CodeGen {

namespace {

// Three hash maps keyed by owner type and member name hold the getters, setters and dense setters.
// All access goes through TheMaps(), which registers the engine's members on its first call, so
// they are in place before any other entry. Registration refuses a key that is already there,
// while AddMiss leaves it as it is. Nothing is erased, so pointers handed out by the lookups stay
// valid while the maps grow.
struct Key {
    std::type_index Owner;
    std::string Member;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
        // Multiplication binds tighter than ^, so the type hash is scaled first and the name hash
        // mixed in after. Collisions do no harm, as Key's equality decides.
        return key.Owner.hash_code() * 31u ^ std::hash<std::string>{}(key.Member);
    }
};

using Map = std::unordered_map<Key, GeneratedAccessors::Entry, KeyHash>;

struct Maps {
    Map getters;
    Map setters;
    std::unordered_map<Key, GeneratedAccessors::DenseEntry, KeyHash> dense;
    Map& Of(AccessorTable table) { return table == AccessorTable::Getters ? getters : setters; }
};

// Registrations may arrive during static initialisation, before or after the
// engine's members are in: the maps are created by the first of them.
Maps& TheMaps() {
    static Maps maps;
    static bool engineRegistered = false;
    if (!engineRegistered) {
        // Set before the call, because RegisterEngineAccessors comes back here through Find and
        // Put; set afterwards, the recursion would never end.
        engineRegistered = true;
        RegisterEngineAccessors();
    }
    return maps;
}

} // namespace

void GeneratedAccessors::Put(AccessorTable table, std::type_index owner, std::string_view member,
                             std::type_index valueType, ErasedFunction function) {
    Maps& maps = TheMaps();
    // try_emplace keeps an existing entry and reports false, for a cached miss as well as for a
    // real registration.
    if (!maps.Of(table).try_emplace(Key{owner, std::string(member)}, Entry{valueType, function}).second)
        RefuseSecond(owner, member);
}

void GeneratedAccessors::PutDense(std::type_index owner, std::string_view member, DenseEntry entry) {
    if (!TheMaps().dense.try_emplace(Key{owner, std::string(member)}, entry).second)
        RefuseSecond(owner, member);
}

const GeneratedAccessors::DenseEntry* GeneratedAccessors::FindDenseEntry(std::type_index owner,
                                                                         std::string_view member) {
    auto& dense = TheMaps().dense;
    const auto it = dense.find(Key{owner, std::string(member)});
    return it == dense.end() ? nullptr : &it->second;
}

void GeneratedAccessors::RefuseSecond(std::type_index owner, std::string_view member) {
    throw std::logic_error("accessors of " + std::string(owner.name()) + "." + std::string(member) +
                           " are registered already");
}

const GeneratedAccessors::Entry* GeneratedAccessors::Find(AccessorTable table, std::type_index owner,
                                                          std::string_view member) {
    Map& map = TheMaps().Of(table);
    const auto it = map.find(Key{owner, std::string(member)});
    return it == map.end() ? nullptr : &it->second;
}

void GeneratedAccessors::AddMiss(AccessorTable table, std::type_index owner, std::string_view member) {
    // The typeid(void) entry has a null function, so Find returns a non-null pointer for a cached
    // miss. Callers must test Function too.
    TheMaps().Of(table).try_emplace(Key{owner, std::string(member)}, Entry{typeid(void), nullptr});
}

std::size_t GeneratedAccessors::Size(AccessorTable table) {
    return TheMaps().Of(table).size();
}

} // namespace Tweska::CodeGen
