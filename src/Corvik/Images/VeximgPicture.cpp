// The Veximg picture component.
#include "src/Corvik/Images/VeximgPicture.h"

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/Corvik/Images/Veximg.h"

namespace Corvik::Images {

void VeximgPicture::SetImage(std::shared_ptr<const Engine::TextAsset> image) {
    image_ = std::move(image);
    if (!started_)
        return;
    // The old use goes back before the new one is taken, so setting the same asset again decodes
    // it afresh if this was its only holder.
    Release();
    Load();
}

void VeximgPicture::Start() {
    started_ = true;
    Load();
}

void VeximgPicture::OnDestroy() {
    Release();
}

void VeximgPicture::Load() {
    if (!image_)
        return;
    // Stored before the sprite is made, so Release can return the use even if ToSprite throws.
    img_ = Veximg::FromTextAsset(*image_);
    if (auto* target = GetGameObject()->GetComponent<Engine::Image>())
        target->SetSprite(img_->ToSprite(true));
}

void VeximgPicture::Release() {
    if (img_) {
        img_->Dispose();
        // Forgetting the picture keeps a second Release from returning the same use twice.
        img_.reset();
    }
}

} // namespace Corvik::Images
