// Tests of the animatable member paths that editing tools offer.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "src/Common/Components/CirclePositionAdapter.h"
#include "src/Tweska/CodeGen/TypeDescriptions.h"
#include "src/Tweska/Utils/EditorUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Tweska::Utils {
namespace {

using CodeGen::MemberDescription;
using CodeGen::MemberKind;
using CodeGen::TypeDescriptions;
using EditorUtils::MemberPath;

// A small object graph: a node with a cycle back to itself and two leaves of one type, a leaf
// pointing back at its node.
struct Leaf {};
struct Node {};
struct Tint {}; // a value type nobody described

void DescribeGraph() {
    using M = MemberDescription;
    M obsolete = M::ReadWrite<float>("OldWeight");
    obsolete.Obsolete = true;
    TypeDescriptions::Register(
        {typeid(Node),
         "Node",
         true,
         std::nullopt,
         {
             M::ReadWrite<float>("Weight", MemberKind::Field),
             M::ReadOnly<float>("Limit", MemberKind::Field), // constant: skipped
             obsolete,
             M::ReadWrite<Node>("Next"), // a cycle: skipped
             M::ReadWrite<Leaf>("Left"),
             M::ReadOnly<Leaf>("Right"),         // read-only references are walked
             M::ReadWrite<std::string>("Label"), // text: nothing writable inside
             M::ReadWrite<Tint>("Tint"),
             M::ReadWrite<float>("Reset", MemberKind::Other), // not a field or property
         }});
    TypeDescriptions::Register({typeid(Leaf),
                                "Leaf",
                                true,
                                std::nullopt,
                                {M::ReadWrite<Engine::Vector2>("Size"), M::ReadWrite<Node>("Owner"),
                                 M::ReadWrite<Leaf>("Sibling")}});
}

bool Contains(const std::vector<MemberPath>& paths, const MemberPath& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(EditorUtils, PathsWalkReferencesOnceAlongEachPathAndKeepWritableValues) {
    DescribeGraph();
    std::vector<std::type_index> former;
    const std::vector<MemberPath> paths = EditorUtils::GetAnimatableFields(typeid(Node), former);
    const std::vector<MemberPath> expected = {
        {"Weight"},
        {"Left", "Size"},
        {"Right", "Size"}, // the sibling branch walks Leaf again: it is not on this path
        {"Tint"},
    };
    EXPECT_EQ(paths, expected);
    ASSERT_EQ(former.size(), 1u) << "the type is added to the caller's list, the walk works on copies";
    EXPECT_EQ(former[0], std::type_index(typeid(Node)));

    // Starting from a leaf, the node is walked once and the leaf type is not entered again.
    std::vector<std::type_index> fromLeaf;
    const std::vector<MemberPath> leafPaths = EditorUtils::GetAnimatableFields(typeid(Leaf), fromLeaf);
    const std::vector<MemberPath> leafExpected = {{"Size"}, {"Owner", "Weight"}, {"Owner", "Tint"}};
    EXPECT_EQ(leafPaths, leafExpected);

    // A type already visited by the caller is skipped where it appears.
    std::vector<std::type_index> seenLeaf = {typeid(Leaf)};
    const std::vector<MemberPath> noLeaves = EditorUtils::GetAnimatableFields(typeid(Node), seenLeaf);
    const std::vector<MemberPath> noLeavesExpected = {{"Weight"}, {"Tint"}};
    EXPECT_EQ(noLeaves, noLeavesExpected);

    std::vector<std::type_index> unknown;
    EXPECT_TRUE(EditorUtils::GetAnimatableFields(typeid(Tint), unknown).empty()) << "undescribed: no members";
}

TEST(EditorUtils, AnObjectListsItsOwnPathsThenEachComponentsUnderItsName) {
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::GameObject* go = Engine::GameObject::CreateUI("Dot");
    go->AddComponent<Common::Components::CirclePositionAdapter>();
    const std::vector<MemberPath> paths = EditorUtils::GetAnimatableFields(*go);

    struct Case {
        MemberPath path;
        bool listed;
    };
    const Case cases[] = {
        {{"Layer"}, true},
        {{"Transform", "Position"}, true},
        {{"Transform", "Rotation"}, true},
        {{"ActiveSelf"}, false},                       // read-only
        {{"Transform", "LossyScale"}, false},          // read-only
        {{"Transform", "GameObject", "Layer"}, false}, // the object's own type is on the path
        {{"Name"}, false},                             // text holds nothing writable
        {{"[RectTransform]", "AnchoredPosition"}, true},
        {{"[RectTransform]", "Position"}, true}, // inherited members follow the own ones
        {{"[RectTransform]", "GameObject", "Layer"}, true},
        // The parent is a plain transform, a type not yet on the path; its own parent would be.
        {{"[RectTransform]", "Parent", "Position"}, true},
        {{"[RectTransform]", "Parent", "Parent", "Position"}, false},
        {{"[CirclePositionAdapter]", "Angle"}, true},
        {{"[CirclePositionAdapter]", "Offset"}, true},
        {{"[CirclePositionAdapter]", "Enabled"}, true},
        {{"[CirclePositionAdapter]", "IsActiveAndEnabled"}, false},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& part : c.path)
            text += "/" + part;
        EXPECT_EQ(Contains(paths, c.path), c.listed) << text;
    }

    // Own paths first, then the components in the object's order.
    auto indexOf = [&](const MemberPath& path) {
        return std::find(paths.begin(), paths.end(), path) - paths.begin();
    };
    EXPECT_LT(indexOf({"Layer"}), indexOf({"[RectTransform]", "AnchoredPosition"}));
    EXPECT_LT(indexOf({"[RectTransform]", "AnchoredPosition"}), indexOf({"[RectTransform]", "Position"}));
    EXPECT_LT(indexOf({"[RectTransform]", "Position"}), indexOf({"[CirclePositionAdapter]", "Angle"}));
    Engine::Application::Shutdown();
}

} // namespace
} // namespace Tweska::Utils
