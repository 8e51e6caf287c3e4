// The type-description registry, filled with the engine's types on first use.
#include "src/Tweska/CodeGen/TypeDescriptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Tweska::CodeGen {

namespace {

using Map = std::unordered_map<std::type_index, TypeDescription>;

// Every registry function reaches the map through here, so the engine's descriptions are in place
// before the first lookup or registration.
Map& TheMap() {
    static Map map;
    static bool engineRegistered = false;
    if (!engineRegistered) {
        // Set before the call, because each Register made during it re-enters TheMap; with the
        // flag still false that would recurse without end.
        engineRegistered = true;
        RegisterEngineTypeDescriptions();
    }
    return map;
}

} // namespace

void TypeDescriptions::Register(TypeDescription description) {
    Map& map = TheMap();
    const std::type_index type = description.Type;
    // Replacing assigns into the existing element: pointers from Find stay valid and show the new
    // contents, but member pointers from PublicMembers into the old list do not survive.
    map.insert_or_assign(type, std::move(description));
}

const TypeDescription* TypeDescriptions::Find(std::type_index type) {
    Map& map = TheMap();
    const auto it = map.find(type);
    return it == map.end() ? nullptr : &it->second;
}

bool TypeDescriptions::IsReference(std::type_index type) {
    const TypeDescription* description = Find(type);
    return description != nullptr && description->IsReference;
}

std::string TypeDescriptions::NameOf(std::type_index type) {
    if (const TypeDescription* description = Find(type))
        return description->Name;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; on failure
    // the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::vector<const MemberDescription*> TypeDescriptions::PublicMembers(std::type_index type) {
    std::vector<const MemberDescription*> out;
    // A base chain is finite unless a description names itself as its own ancestor; stop there.
    std::vector<std::type_index> seen;
    // A type with members a, b whose base has c yields a, b, c. Nothing is merged, so a name
    // declared at both levels appears twice. An undescribed type or base ends the walk.
    const TypeDescription* description = Find(type);
    while (description != nullptr) {
        for (const std::type_index& t : seen)
            if (t == description->Type)
                return out;
        seen.push_back(description->Type);
        for (const MemberDescription& member : description->Members)
            out.push_back(&member);
        description = description->Base ? Find(*description->Base) : nullptr;
    }
    return out;
}

} // namespace Tweska::CodeGen
