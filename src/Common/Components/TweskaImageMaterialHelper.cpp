// Common::Components::TweskaImageMaterialHelper: the colour of an image's material as an animatable property.
#include "src/Common/Components/TweskaImageMaterialHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Common::Components {

// Fetches the image's material on first use, keeps it, and reads or writes its main colour. Both
// accessors call Find() first, which searches again as long as no material has been found.
bool TweskaImageMaterialHelper::Find() {
    if (!material_) {
        image_ = GetComponent<Engine::Image>();
        if (image_ != nullptr)
            material_ = image_->GetMaterial();
    }
    return material_ != nullptr;
}

Engine::Color TweskaImageMaterialHelper::Color() {
    if (!Find())
        return {1, 1, 1, 1};
    return material_->MainColor();
}

void TweskaImageMaterialHelper::SetColor(Engine::Color color) {
    if (!Find())
        return;
    material_->SetMainColor(color);
    // The shared material can outlive the image, so the raw image pointer is checked before use.
    if (Engine::IsAlive(image_))
        image_->SetMaterialDirty();
}

} // namespace Common::Components
