// The generated accessors of the engine's transforms and of the common adapter components.
#include "src/Tweska/CodeGen/CommonMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/GeneratedAccessors.h"

namespace Tweska::CodeGen {

void RegisterEngineAccessors() {
    using Members::RectTransform;
    using Members::Transform;
    GeneratedAccessors::Register(Transform::Position);
    GeneratedAccessors::Register(Transform::LocalPosition);
    GeneratedAccessors::Register(Transform::LocalScale);
    GeneratedAccessors::Register(Transform::EulerAngles);
    GeneratedAccessors::Register(Transform::LocalEulerAngles);
    GeneratedAccessors::Register(RectTransform::AnchoredPosition);
    GeneratedAccessors::Register(RectTransform::SizeDelta);
    GeneratedAccessors::Register(RectTransform::AnchorMin);
    GeneratedAccessors::Register(RectTransform::AnchorMax);
    GeneratedAccessors::Register(RectTransform::Pivot);
    GeneratedAccessors::Register(RectTransform::Position);
    GeneratedAccessors::Register(RectTransform::LocalPosition);
    GeneratedAccessors::Register(RectTransform::LocalScale);
    GeneratedAccessors::Register(RectTransform::EulerAngles);
    GeneratedAccessors::Register(RectTransform::LocalEulerAngles);

    GeneratedAccessors::Register(Members::CirclePositionAdapter::Angle);
    GeneratedAccessors::Register(Members::CirclePositionAdapter::Radius);
    GeneratedAccessors::Register(Members::CirclePositionAdapter::Offset);
    GeneratedAccessors::Register(Members::TweskaImageMaterialHelper::Color);
    GeneratedAccessors::Register(Members::TweskaVisibleHelper::Visible);
    GeneratedAccessors::Register(Members::Vector3Adapter::Value);
}

} // namespace Tweska::CodeGen
