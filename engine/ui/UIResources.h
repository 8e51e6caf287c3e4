// Engine::UIResources: the UI's default material, its shaders and the built-in sprites of the
// standard widgets.
#pragma once

#include <memory>

namespace Engine {

class Material;
class Shader;
class Sprite;

// Shared resources of the UI, made on first use. The shaders live under "Shaders/UI/" in the
// content folder; when one is missing the error is logged once and what uses it draws nothing.
// The sprites are drawn in code, white, to be tinted by the graphic's colour. Main thread only.
class UIResources {
public:
    // Texture × vertex colour, clipped by rectangle masks, alpha blended ("Shaders/UI/Default").
    static const std::shared_ptr<Material>& DefaultMaterial();
    // Translucent panels: the blurred picture behind, tinted ("Shaders/UI/Translucent").
    static std::shared_ptr<Shader> TranslucentShader();
    // The two passes of the dual-filter blur ("Shaders/UI/BlurDown", "Shaders/UI/BlurUp").
    static std::shared_ptr<Shader> BlurDownShader();
    static std::shared_ptr<Shader> BlurUpShader();

    // A 32×32 rounded rectangle (corner radius 10) with 12-pixel nine-slice borders.
    static const std::shared_ptr<Sprite>& RoundedRectSprite();
    // A 32×32 disc.
    static const std::shared_ptr<Sprite>& KnobSprite();
    // A 32×32 check mark.
    static const std::shared_ptr<Sprite>& CheckmarkSprite();
    // A 32×32 downward-pointing triangle.
    static const std::shared_ptr<Sprite>& ArrowSprite();
};

} // namespace Engine
