// Opening Veximg pictures, their checks, the BT.709 shader choice and the plane textures.
#include "src/GraphicComponents/YuvRender/YuvRender.h"

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "src/Corvik/Images/Veximg.h"

#include <cstring>

namespace GraphicComponents {

// The plane must be tightly packed, with at least width × height bytes in data and no padding
// between rows, because row offsets are computed from width alone.
std::shared_ptr<Engine::Texture2D> YuvRenderBase::TextureFromBytes(int width, int height,
                                                                   std::span<const std::uint8_t> data) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::R8, false);
    // The cast comes before the multiplication so that the product is formed in size_t and not in
    // int.
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(width) * height);
    // With height 4, source row 0 lands in row 3 and source row 3 in row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - row) * width,
                    data.data() + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width));
    texture->LoadRawTextureData(flipped);
    texture->Apply(false, false);
    return texture;
}

// Needs veximg to be open. The alpha picture has only its matrix checked, not its layout, since
// OnEnable uploads nothing but its luma plane.
void YuvRenderBase::CheckSupport() const {
    auto& native = veximg->Native();
    auto& rgb = native.RgbDecoder();
    if (rgb.Mtrx() != Corvik::Images::Dav1dMatrixCoefficients::DAV1D_MC_BT709)
        throw NotSupportedException("Only BT709 is supported");
    if (rgb.PixelLayout() != Corvik::Images::Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I420)
        throw NotSupportedException("Only I420 is supported");
    if (veximg->HasAlpha() &&
        native.AlphaDecoder().Mtrx() != Corvik::Images::Dav1dMatrixCoefficients::DAV1D_MC_BT709)
        throw NotSupportedException("Only BT709 is supported");
}

// A picture with colour range 0 on a YuvRender_Image gives "Shaders/YUV/YuvBT709HAlphaUIShader".
// "Alpha" is part of the name even when the picture has no transparency.
std::string YuvRenderBase::ShaderPath() const {
    auto& rgb = veximg->Native().RgbDecoder();
    std::string path = "Shaders/YUV/Yuv";
    // OnEnable has already passed CheckSupport by the time it gets here; this guards callers that
    // ask for the path or the shader directly.
    if (rgb.Mtrx() != Corvik::Images::Dav1dMatrixCoefficients::DAV1D_MC_BT709)
        throw NotSupportedException("Unsupported matrix coefficients");
    path += "BT709";
    path += rgb.ColorRange() == 0 ? "H" : "F";
    path += "Alpha";
    path += ShaderWord();
    return path;
}

std::shared_ptr<Engine::Shader> YuvRenderBase::GetShader() const {
    return Engine::Shader::Find(ShaderPath());
}

// Each enable opens the picture anew and builds a fresh material and fresh textures, so a changed
// Img takes effect at the next enable.
void YuvRenderBase::OnEnable() {
    // The second test matters: Img may hold the right kind with a null pointer, which then falls
    // through to the exception like an empty Img.
    if (const auto* text = std::get_if<std::shared_ptr<const Engine::TextAsset>>(&Img); text && *text) {
        veximg = Corvik::Images::Veximg::FromTextAsset(**text);
    } else if (const auto* asset = std::get_if<std::shared_ptr<const Corvik::Images::VexImg>>(&Img);
               asset && *asset) {
        // The asset's address, written as a decimal number, serves as the identifying string: the
        // same live asset gives the same text at each enable.
        veximg = Corvik::Images::Veximg::FromVexImg(
            **asset, std::to_string(reinterpret_cast<std::uintptr_t>(asset->get())));
    } else {
        throw NotSupportedException("Unsupported image type");
    }
    // Checked before anything is built, so an unsupported picture leaves the previous material in
    // place.
    CheckSupport();
    auto shader = GetShader();
    if (!shader)
        throw NotSupportedException("Missing shader " + ShaderPath());
    material_ = std::make_shared<Engine::Material>(shader);
    UseMaterial(material_);
    auto& rgb = veximg->Native().RgbDecoder();
    // The chroma planes as the decoder gives them (halves rounded up for odd sizes), so that each
    // row of the texture is one row of the plane.
    texY = TextureFromBytes(rgb.Width(), rgb.Height(), rgb.YPlanar());
    // A 5 × 3 picture has 3 × 2 chroma planes; computing width / 2 here would give 2 and shear the
    // rows.
    texU = TextureFromBytes(rgb.ChromaWidth(), rgb.ChromaHeight(), rgb.UPlanar());
    texV = TextureFromBytes(rgb.ChromaWidth(), rgb.ChromaHeight(), rgb.VPlanar());
    material_->SetTexture("_TexY", texY);
    material_->SetTexture("_TexU", texU);
    material_->SetTexture("_TexV", texV);
    // Without transparency "_TexA" is left unset on the new material.
    if (veximg->HasAlpha()) {
        auto& alpha = veximg->Native().AlphaDecoder();
        texAlpha = TextureFromBytes(alpha.Width(), alpha.Height(), alpha.YPlanar());
        material_->SetTexture("_TexA", texAlpha);
    }
}

// Gives up only the decoded picture. The textures hold their own copies of the planes, so they and
// the material stay until the next enable replaces them. The null test covers an enable that
// failed before opening anything.
void YuvRenderBase::OnDisable() {
    if (veximg) {
        veximg->Dispose();
        veximg.reset();
    }
}

// A target assigned beforehand wins; otherwise the component on the same object is looked up once
// and kept. With neither, the material is still made but nothing shows it.
void YuvRender_Image::UseMaterial(std::shared_ptr<Engine::Material> material) {
    if (!uiImage)
        uiImage = GetComponent<Engine::Image>();
    if (uiImage)
        uiImage->SetMaterial(std::move(material));
}

void YuvRender_SpriteRenderer::UseMaterial(std::shared_ptr<Engine::Material> material) {
    if (!Renderer)
        Renderer = GetComponent<Engine::SpriteRenderer>();
    if (Renderer)
        Renderer->SetSharedMaterial(std::move(material));
}

} // namespace GraphicComponents
