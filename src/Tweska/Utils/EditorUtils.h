// Tweska::Utils::EditorUtils: the animatable member paths of an object, for editing tools.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace Engine {
class Object;
}

namespace Tweska::Utils::EditorUtils {

// A member path: member names from the outermost object inwards, e.g. {"Transform", "Position"}.
using MemberPath = std::vector<std::string>;

// The paths of object's own type (that type the only one visited so far),
// then, when it is a game object, those of each of its components in the
// engine's order, each path starting with "[" + the component type's name + "]".
// Types are known from their descriptions (Tweska::CodeGen::TypeDescriptions).
std::vector<MemberPath> GetAnimatableFields(const Engine::Object& object);

// Adds type to formerTypes, then walks type's public fields and properties
// that are not obsolete, in declared order: a member of a reference type not
// yet in formerTypes contributes the paths of that type (walked with a copy
// of formerTypes) under the member's name; a writable member of a value type
// contributes its own name; anything else nothing. A reference type already
// in formerTypes is skipped, so no path goes round a cycle.
std::vector<MemberPath> GetAnimatableFields(std::type_index type, std::vector<std::type_index>& formerTypes);

} // namespace Tweska::Utils::EditorUtils
