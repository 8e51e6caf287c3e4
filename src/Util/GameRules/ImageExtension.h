// Util::GameRules::ImageExtension: sizing images and textures while keeping their aspect ratio.
#pragma once

#include "engine/core/Math.h"

namespace Engine {
class Image;
}

namespace Util::GameRules {

struct ImageExtension {
    // Sets the image to its native size (w, h), then to the smallest size of that aspect ratio
    // that covers width × height: with a = h × width / w, (width, a) when a ≥ height, else
    // (width × height / a, height).
    static void SetNativeSizeWithOriginRatio(Engine::Image& image, float width, float height);
    // The size the rule above gives for a native size.
    static Engine::Vector2 CoverSize(Engine::Vector2 native, float width, float height);
    // The largest rectangle of aspect ratio width / height inside a texture of textureWidth ×
    // textureHeight pixels.
    static Engine::Vector2 GetNativeSizeWithOriginRatio(float textureWidth, float textureHeight, float width,
                                                        float height);
};

} // namespace Util::GameRules
