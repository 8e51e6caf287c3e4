// Corvik::Images::Veximg, VexImg and VexImgImportSettings: shared decoded images, their textures and sprites.
#pragma once

#include "engine/core/Math.h"
#include "src/Corvik/Images/NativeVeximg.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
class Texture2D;
class TextAsset;
} // namespace Engine

namespace Corvik::Images {

// How a picture becomes a sprite.
struct VexImgImportSettings {
    float PixelsPerUnit = 100.0f;
    std::uint32_t ExtrudeEdges = 1;
    Engine::Vector2 Pivot{0.5f, 0.5f};

    std::shared_ptr<VexImgImportSettings> Copy() const {
        return std::make_shared<VexImgImportSettings>(*this);
    }
};

// An asset holding one Veximg file and its import settings.
struct VexImg {
    std::shared_ptr<VexImgImportSettings> ImportSettings = std::make_shared<VexImgImportSettings>();
    std::vector<std::uint8_t> data;

    const std::vector<std::uint8_t>& GetRawBytes() const { return data; }
    void Import(std::vector<std::uint8_t> bytes) { data = std::move(bytes); }
};

// One decoded image shared by name: every From... call for a name whose image is alive returns
// that image with one use more, and each is balanced by one Dispose; the last Dispose releases
// the sprite, the texture and the native image. The texture and sprite are made on first
// request (on the main thread, like every engine object) and kept until the release.
class Veximg {
public:
    // The image of name, made from data when none is alive (data is not looked at otherwise).
    // Throws Engine::InvalidOperationException "Invalid header." or CorvikException for data
    // that is not a Veximg container; nothing is registered then.
    static std::shared_ptr<Veximg> FromBytes(std::string_view name, std::span<const std::uint8_t> data);
    // The image of a text asset, shared by the asset object (its instance id as decimal text), so
    // that "Songs/a/cover" and "Songs/b/cover" are two pictures.
    static std::shared_ptr<Veximg> FromTextAsset(const Engine::TextAsset& asset);
    // The image of an asset under trackID; its import settings become the asset's (shared, not
    // copied), also when the image was alive already.
    static std::shared_ptr<Veximg> FromVexImg(const VexImg& img, std::string_view trackID);

    const std::string& Name() const { return name_; }
    // The native container, for plane access (YUV views draw its decoders' planes directly).
    Corvik::Images::NativeVeximg& Native() const { return *nativeVeximg_; }
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    bool HasAlpha() const { return hasAlpha_; }

    // Pixel bounds of the sprite's physics shape, set by ToSprite.
    std::uint32_t PhysicalWidth() const { return physicalWidth_; }
    std::uint32_t PhysicalHeight() const { return physicalHeight_; }
    std::uint32_t PhysicalLeft() const { return physicalLeft_; }
    std::uint32_t PhysicalBottom() const { return physicalBottom_; }
    bool IsPhysicalShapeReady() const { return isPhysicalShapeReady_; }

    const std::shared_ptr<VexImgImportSettings>& ImportSettings() const { return importSettings_; }
    void SetImportSettings(std::shared_ptr<VexImgImportSettings> settings) {
        importSettings_ = std::move(settings);
    }

    // One use less; the last releases the image. A Dispose of an image already released does
    // nothing, even when a new image has taken its name since.
    void Dispose();
    // Drops the sprite and the texture, then disposes the native image.
    void ReleaseResource();

    // The RGBA32 texture without mipmaps, rows bottom-up, decoded on the first call. Throws
    // std::runtime_error "fail to decode image" on a failed decode, keeping no texture.
    std::shared_ptr<Engine::Texture2D> ToTexture2D();
    // A new texture decoded the same way, not kept: the caller owns it.
    std::shared_ptr<Engine::Texture2D> CreateRGBA32Texture2DUnmanaged();
    // The sprite over the whole texture with the import settings' pivot and scale, made on the
    // first call. Unless dontGeneratePhysicsShape, its physics shape is the box around the
    // pixels that are not fully transparent, and the physical bounds are that box in pixels;
    // otherwise (or for a fully transparent picture) they are the whole picture.
    std::shared_ptr<Engine::Sprite> ToSprite(bool dontGeneratePhysicsShape);

    // Made only by the manager's factory.
    Veximg(std::string name, std::span<const std::uint8_t> data);

private:
    std::shared_ptr<Engine::Texture2D> DecodeTexture() const;

    std::string name_;
    std::unique_ptr<Corvik::Images::NativeVeximg> nativeVeximg_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool hasAlpha_ = false;
    std::uint32_t physicalWidth_ = 0;
    std::uint32_t physicalHeight_ = 0;
    std::uint32_t physicalLeft_ = 0;
    std::uint32_t physicalBottom_ = 0;
    bool isPhysicalShapeReady_ = false;
    std::shared_ptr<VexImgImportSettings> importSettings_ = std::make_shared<VexImgImportSettings>();
    std::shared_ptr<Engine::Texture2D> texture_;
    std::shared_ptr<Engine::Sprite> sprite_;
};

} // namespace Corvik::Images
