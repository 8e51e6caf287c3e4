// Common::Components::CropControl: feeds a cropping shader's parameters each frame.
#include "src/Common/Components/CropControl.h"

#include "engine/platform/Platform.h"
#include "engine/render/Material.h"

namespace Common::Components {

// Copies the crop fields and the current screen size into the material on every update, so a
// change to either reaches the shader without any notification; without a material it does
// nothing.
void CropControl::Update() {
    if (!mat_)
        return;
    // The vector takes four components; the last two are filled with 0.
    mat_->SetVector("_Resolution", {static_cast<float>(Engine::Platform::ScreenWidth()),
                                    static_cast<float>(Engine::Platform::ScreenHeight()), 0, 0});
    mat_->SetFloat("_LeftLength", Left);
    mat_->SetFloat("_RightLength", Right);
    mat_->SetFloat("_TopLength", Top);
    mat_->SetFloat("_BottomLength", Bottom);
    mat_->SetVector("_TopLeft", {TopLeft.x, TopLeft.y, 0, 0});
    mat_->SetVector("_BottomRight", {BottomRight.x, BottomRight.y, 0, 0});
}

} // namespace Common::Components
