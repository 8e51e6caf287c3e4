// Cover and fit sizes with the aspect ratio kept.
#include "src/Util/GameRules/ImageExtension.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace Util::GameRules {

// Fits one aspect ratio to another without distortion: the cover size grows to hide a box, the fit
// size shrinks to stay within a texture, and widths and heights are used as divisors, so they must
// not be zero.
Engine::Vector2 ImageExtension::CoverSize(Engine::Vector2 native, float width, float height) {
    const float a = native.y * width / native.x;
    if (a >= height)
        return {width, a};
    // For a native 200 × 100 and a 300 × 300 box, a is 150, too low, so the result is 600 × 300.
    return {width * height / a, height};
}

void ImageExtension::SetNativeSizeWithOriginRatio(Engine::Image& image, float width, float height) {
    image.SetNativeSize();
    auto* rect = image.GetRectTransform();
    // SetNativeSize has to run first, because the size delta read here is taken as the native
    // size.
    rect->SetSizeDelta(CoverSize(rect->SizeDelta(), width, height));
}

Engine::Vector2 ImageExtension::GetNativeSizeWithOriginRatio(float textureWidth, float textureHeight,
                                                             float width, float height) {
    const float ratio = width / height;
    // A 1920 × 1080 texture and a square target give 1080 × 1080.
    if (textureWidth / textureHeight > ratio)
        return {ratio * textureHeight, textureHeight};
    return {textureWidth, textureWidth / ratio};
}

} // namespace Util::GameRules
