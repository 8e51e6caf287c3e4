// The type descriptions of the engine's objects, components and transforms and of the common adapters.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "src/Tweska/CodeGen/CommonMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/TypeDescriptions.h"

#include <string>

namespace Tweska::CodeGen {

// Describes text, the engine's object hierarchy and the common adapters to the TypeDescriptions
// registry, one Register call per type. Each call gives the type, its display name, an optional
// base type and the members the type adds. A derived entry names its base instead of repeating the
// base's members, so RectTransform leads through Transform and Component to Object, where Name is
// listed. Members that already have a constant in Tweska::Members go in through M::Of; the others
// are written out with value type, name and whether they can be written.
void RegisterEngineTypeDescriptions() {
    using M = MemberDescription;
    using Engine::Quaternion;
    using Engine::Vector2;
    using Engine::Vector3;

    // Text is an object of its own whose only public member, its length, cannot be written.
    TypeDescriptions::Register(
        {typeid(std::string), "String", true, std::nullopt, {M::ReadOnly<int>("Length")}});

    // The root of the hierarchy has no base, hence std::nullopt. Name is listed here alone, and
    // the types below reach it through their base links.
    TypeDescriptions::Register(
        {typeid(Engine::Object), "Object", true, std::nullopt, {M::ReadWrite<std::string>("Name")}});
    // GameObject and Component are siblings under Object, so neither can take members from the
    // other. That is why Transform and Tag appear in both lists.
    TypeDescriptions::Register({typeid(Engine::GameObject),
                                "GameObject",
                                true,
                                typeid(Engine::Object),
                                {
                                    M::ReadOnly<Engine::Transform>("Transform"),
                                    M::ReadWrite<std::string>("Tag"),
                                    M::ReadWrite<int>("Layer"),
                                    M::ReadOnly<bool>("ActiveSelf"),
                                    M::ReadOnly<bool>("ActiveInHierarchy"),
                                }});
    // The GameObject and Transform links are read-only, while Tag can be written. Value types are
    // given as the engine classes themselves, not as Engine::Ref wrappers.
    TypeDescriptions::Register({typeid(Engine::Component),
                                "Component",
                                true,
                                typeid(Engine::Object),
                                {
                                    M::ReadOnly<Engine::GameObject>("GameObject"),
                                    M::ReadOnly<Engine::Transform>("Transform"),
                                    M::ReadWrite<std::string>("Tag"),
                                }});
    // Enabled is the switch that can be written; IsActiveAndEnabled can only be read. Entries that
    // name Behaviour as their base, such as CirclePositionAdapter, do not list Enabled again.
    TypeDescriptions::Register({typeid(Engine::Behaviour),
                                "Behaviour",
                                true,
                                typeid(Engine::Component),
                                {M::ReadWrite<bool>("Enabled"), M::ReadOnly<bool>("IsActiveAndEnabled")}});

    using T = Members::Transform;
    // The five M::Of rows are the members with a constant in Members::Transform, the same
    // constants that RegisterEngineAccessors registers. The rotations, the direction vectors and
    // the hierarchy members have no such constant, so their type and name are written out here and
    // must be kept in step with the engine class by hand.
    TypeDescriptions::Register({typeid(Engine::Transform),
                                "Transform",
                                true,
                                typeid(Engine::Component),
                                {
                                    M::Of(T::LocalPosition),
                                    M::ReadWrite<Quaternion>("LocalRotation"),
                                    M::Of(T::LocalEulerAngles),
                                    M::Of(T::LocalScale),
                                    M::Of(T::Position),
                                    M::ReadWrite<Quaternion>("Rotation"),
                                    M::Of(T::EulerAngles),
                                    M::ReadOnly<Vector3>("LossyScale"),
                                    M::ReadOnly<Vector3>("Right"),
                                    M::ReadOnly<Vector3>("Up"),
                                    M::ReadOnly<Vector3>("Forward"),
                                    M::ReadWrite<Engine::Transform>("Parent"),
                                    M::ReadOnly<int>("ChildCount"),
                                    M::ReadWrite<bool>("HasChanged"),
                                }});
    using R = Members::RectTransform;
    // Position, scale and angles are left out because the Transform base already lists them,
    // although Members::RectTransform has constants of its own for them. The accessor registry
    // needs those constants because it does not look at base types. OffsetMin, OffsetMax and Rect
    // have no constant and are written out.
    TypeDescriptions::Register({typeid(Engine::RectTransform),
                                "RectTransform",
                                true,
                                typeid(Engine::Transform),
                                {
                                    M::Of(R::AnchorMin),
                                    M::Of(R::AnchorMax),
                                    M::Of(R::Pivot),
                                    M::Of(R::AnchoredPosition),
                                    M::Of(R::SizeDelta),
                                    M::ReadWrite<Vector2>("OffsetMin"),
                                    M::ReadWrite<Vector2>("OffsetMax"),
                                    M::ReadOnly<Engine::Rect>("Rect"),
                                }});

    // Behaviour is the base, so this entry adds just the adapter's three animated members. The
    // component's header comes in through CommonMembers.h; typeid needs the complete class, so a
    // forward declaration would not do.
    TypeDescriptions::Register(
        {typeid(Common::Components::CirclePositionAdapter),
         "CirclePositionAdapter",
         true,
         typeid(Engine::Behaviour),
         {M::Of(Members::CirclePositionAdapter::Angle), M::Of(Members::CirclePositionAdapter::Radius),
          M::Of(Members::CirclePositionAdapter::Offset)}});
    TypeDescriptions::Register({typeid(Common::Components::TweskaImageMaterialHelper),
                                "TweskaImageMaterialHelper",
                                true,
                                typeid(Engine::Behaviour),
                                {M::Of(Members::TweskaImageMaterialHelper::Color)}});
    TypeDescriptions::Register({typeid(Common::Components::TweskaVisibleHelper),
                                "TweskaVisibleHelper",
                                true,
                                typeid(Engine::Behaviour),
                                {M::Of(Members::TweskaVisibleHelper::Visible)}});
    // Unlike the three adapters above, this one has no base type. Behaviour members such as
    // Enabled are therefore not part of its description, and Value is all it offers.
    TypeDescriptions::Register({typeid(Common::Components::Vector3Adapter),
                                "Vector3Adapter",
                                true,
                                std::nullopt,
                                {M::Of(Members::Vector3Adapter::Value)}});
}

} // namespace Tweska::CodeGen
