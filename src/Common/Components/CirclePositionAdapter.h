// Common::Components::CirclePositionAdapter: places its rectangle on a circle by angle and radius.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
}

namespace Common::Components {

// Sets its rectangle's anchored position to offset + radius × (cos θ, sin θ),
// θ being Angle in degrees, whenever Angle, Radius or Offset changes, so a
// tween of the angle moves the object round the circle.
class CirclePositionAdapter : public Engine::Behaviour {
public:
    float Angle() const { return angle_; }
    void SetAngle(float degrees);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Engine::Vector2 Offset() const { return offset_; }
    void SetOffset(Engine::Vector2 offset);

    void UpdatePosition();

private:
    float angle_ = 0;
    float radius_ = 0;
    Engine::Vector2 offset_;
    Engine::RectTransform* rect_ = nullptr;
};

} // namespace Common::Components
