// Common::Components::TweskaImageMaterialHelper: the colour of an image's material as an animatable property.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace Engine {
class Image;
class Material;
} // namespace Engine

namespace Common::Components {

// Color reads and writes the main colour of the material of the image on the
// same object (found on first use); writing marks the image's material as
// changed so that it is drawn again. Without an image or material it reads
// white and writes nothing.
class TweskaImageMaterialHelper : public Engine::Behaviour {
public:
    Engine::Color Color();
    void SetColor(Engine::Color color);

private:
    bool Find();

    std::shared_ptr<Engine::Material> material_;
    Engine::Image* image_ = nullptr;
};

} // namespace Common::Components
