// Common::Components::CropControl: feeds a cropping shader's parameters each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace Engine {
class Material;
}

namespace Common::Components {

// Each frame writes the screen size, the four edge lengths and the two corner
// points into its material ("_Resolution", "_LeftLength", "_RightLength",
// "_TopLength", "_BottomLength", "_TopLeft", "_BottomRight").
class CropControl : public Engine::Behaviour {
public:
    const std::shared_ptr<Engine::Material>& Mat() const { return mat_; }
    void SetMat(std::shared_ptr<Engine::Material> material) { mat_ = std::move(material); }

    Engine::Vector2 TopLeft;
    Engine::Vector2 BottomRight;
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;

protected:
    void Update() override;

private:
    std::shared_ptr<Engine::Material> mat_;
};

} // namespace Common::Components
