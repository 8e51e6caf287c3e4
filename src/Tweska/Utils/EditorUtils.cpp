// Tweska::Utils::EditorUtils: the animatable member paths of an object, for editing tools.
#include "src/Tweska/Utils/EditorUtils.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/Tweska/CodeGen/TypeDescriptions.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace Tweska::Utils::EditorUtils {

using CodeGen::MemberDescription;
using CodeGen::MemberKind;
using CodeGen::TypeDescriptions;

std::vector<MemberPath> GetAnimatableFields(std::type_index type, std::vector<std::type_index>& formerTypes) {
    formerTypes.push_back(type);
    std::vector<MemberPath> paths;
    for (const MemberDescription* member : TypeDescriptions::PublicMembers(type)) {
        if (member->Obsolete || (member->Kind != MemberKind::Field && member->Kind != MemberKind::Property))
            continue;
        if (TypeDescriptions::IsReference(member->ValueType)) {
            if (std::find(formerTypes.begin(), formerTypes.end(), member->ValueType) != formerTypes.end())
                continue;
            std::vector<std::type_index> copy = formerTypes;
            for (MemberPath& inner : GetAnimatableFields(member->ValueType, copy)) {
                inner.insert(inner.begin(), member->Name);
                paths.push_back(std::move(inner));
            }
        } else if (member->Writable) {
            paths.push_back({member->Name});
        }
    }
    return paths;
}

std::vector<MemberPath> GetAnimatableFields(const Engine::Object& object) {
    std::vector<std::type_index> visited;
    std::vector<MemberPath> paths = GetAnimatableFields(typeid(object), visited);
    const auto* go = dynamic_cast<const Engine::GameObject*>(&object);
    if (go == nullptr)
        return paths;
    for (const auto& component : go->Components()) {
        const Engine::Component& held = *component;
        const std::type_index type = typeid(held);
        std::vector<std::type_index> componentVisited;
        const std::string prefix = "[" + TypeDescriptions::NameOf(type) + "]";
        for (MemberPath& inner : GetAnimatableFields(type, componentVisited)) {
            inner.insert(inner.begin(), prefix);
            paths.push_back(std::move(inner));
        }
    }
    return paths;
}

} // namespace Tweska::Utils::EditorUtils
