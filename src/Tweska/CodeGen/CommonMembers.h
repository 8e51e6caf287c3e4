// Tweska::Members: descriptions of the animatable members of the common adapter components.
#pragma once

#include "src/Common/Components/CirclePositionAdapter.h"
#include "src/Common/Components/TweskaImageMaterialHelper.h"
#include "src/Common/Components/TweskaVisibleHelper.h"
#include "src/Common/Components/Vector3Adapter.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Tweska::Members {

// Constant descriptions tie adapter members to a name and a way to reach them.
// RegisterEngineAccessors hands each constant to GeneratedAccessors::Register, which uses its
// Name, Read and Write, and RegisterEngineTypeDescriptions puts the same constants into its member
// lists. A member described here therefore reaches either registry only once it is also named in
// that function.
struct CirclePositionAdapter {
    static constexpr auto Angle = TWESKA_PROPERTY(Common::Components::CirclePositionAdapter, Angle);
    static constexpr auto Radius = TWESKA_PROPERTY(Common::Components::CirclePositionAdapter, Radius);
    static constexpr auto Offset = TWESKA_PROPERTY(Common::Components::CirclePositionAdapter, Offset);
};

struct TweskaImageMaterialHelper {
    static constexpr auto Color = TWESKA_PROPERTY(Common::Components::TweskaImageMaterialHelper, Color);
};

struct TweskaVisibleHelper {
    static constexpr auto Visible = TWESKA_PROPERTY(Common::Components::TweskaVisibleHelper, Visible);
};

struct Vector3Adapter {
    static constexpr auto Value = TWESKA_PROPERTY(Common::Components::Vector3Adapter, Value);
};

} // namespace Tweska::Members
