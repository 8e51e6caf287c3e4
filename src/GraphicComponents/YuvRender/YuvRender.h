// GraphicComponents::YuvRender_Image and YuvRender_SpriteRenderer: a Veximg picture shown without
// converting it to RGBA on the processor: its luma and chroma planes (and the transparency luma)
// go to the GPU as one-channel textures and a BT.709 shader converts them while drawing, through
// the UI image or the sprite renderer on the same object.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

namespace Engine {
class Image;
class Material;
class Shader;
class SpriteRenderer;
class TextAsset;
class Texture2D;
} // namespace Engine
namespace Corvik::Images {
class AV1Decoder;
class Veximg;
struct VexImg;
} // namespace Corvik::Images

namespace GraphicComponents {

// A picture the shaders cannot show, or an Img of another kind.
class NotSupportedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What Img holds: nothing, the bytes of a Veximg file, or a VexImg asset.
using YuvImageAsset = std::variant<std::monostate, std::shared_ptr<const Engine::TextAsset>,
                                   std::shared_ptr<const Corvik::Images::VexImg>>;

// The part both components share: opening the picture, the checks, the shader, the textures.
class YuvRenderBase : public Engine::Behaviour {
public:
    YuvImageAsset Img;

    std::shared_ptr<Engine::Texture2D> texY, texU, texV, texAlpha;
    std::shared_ptr<Corvik::Images::Veximg> veximg;

    // A one-channel (R8) texture of the plane without mipmaps, uploaded once. The decoder gives
    // rows top-down; they are stored bottom-up, as textures keep them, so the picture stands
    // upright.
    static std::shared_ptr<Engine::Texture2D> TextureFromBytes(int width, int height,
                                                               std::span<const std::uint8_t> data);
    // Throws NotSupportedException "Only BT709 is supported" or "Only I420 is supported".
    void CheckSupport() const;
    // "Shaders/YUV/YuvBT709" + "H" (colour-range byte 0) or "F" + "Alpha" + the target's word;
    // throws NotSupportedException "Unsupported matrix coefficients" for another matrix.
    std::string ShaderPath() const;
    std::shared_ptr<Engine::Shader> GetShader() const;
    // The material made at the last enable.
    const std::shared_ptr<Engine::Material>& MaterialInUse() const { return material_; }

protected:
    // Opens the picture, checks it, makes the material and the plane textures; the errors above,
    // and "Unsupported image type" for an empty Img, are raised out of the enable step.
    void OnEnable() override;
    // Gives the picture's use back.
    void OnDisable() override;
    virtual const char* ShaderWord() const = 0;
    virtual void UseMaterial(std::shared_ptr<Engine::Material> material) = 0;

private:
    std::shared_ptr<Engine::Material> material_;
};

class YuvRender_Image : public YuvRenderBase {
public:
    Engine::Image* uiImage = nullptr;

protected:
    const char* ShaderWord() const override { return "UIShader"; }
    void UseMaterial(std::shared_ptr<Engine::Material> material) override;
};

class YuvRender_SpriteRenderer : public YuvRenderBase {
public:
    Engine::SpriteRenderer* Renderer = nullptr;

protected:
    const char* ShaderWord() const override { return "Shader"; }
    void UseMaterial(std::shared_ptr<Engine::Material> material) override;
};

} // namespace GraphicComponents
