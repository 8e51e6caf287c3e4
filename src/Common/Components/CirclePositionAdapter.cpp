// Common::Components::CirclePositionAdapter: places its rectangle on a circle by angle and radius.
#include "src/Common/Components/CirclePositionAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <cmath>

namespace Common::Components {

// Each setter stores its value and recomputes the anchored position at once, from all three stored
// values.
void CirclePositionAdapter::SetAngle(float degrees) {
    angle_ = degrees;
    UpdatePosition();
}

void CirclePositionAdapter::SetRadius(float radius) {
    radius_ = radius;
    UpdatePosition();
}

void CirclePositionAdapter::SetOffset(Engine::Vector2 offset) {
    offset_ = offset;
    UpdatePosition();
}

void CirclePositionAdapter::UpdatePosition() {
    // The rectangle is looked up on first use and kept. While there is none, the stored values
    // wait for a later call that finds it.
    if (rect_ == nullptr)
        rect_ = GetGameObject()->GetRectTransform();
    if (rect_ == nullptr)
        return;
    // Degrees to radians: 90 becomes about 1.5708, so a radius of 10 adds 10 to the offset's y.
    const float theta = angle_ / 180.0f * 3.1415927f;
    rect_->SetAnchoredPosition(
        {offset_.x + radius_ * std::cos(theta), offset_.y + radius_ * std::sin(theta)});
}

} // namespace Common::Components
