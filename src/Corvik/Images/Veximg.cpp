// Shared decoded images, their textures and sprites.
#include "src/Corvik/Images/Veximg.h"

#include "src/Corvik/Exceptions/CorvikException.h"

#include "engine/content/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/Corvik/Images/VeximgManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Corvik::Images {

namespace {

// Pixels to a bound: truncated towards zero, never below 0; a thousandth of a pixel of slack
// keeps unit round trips of whole pixels (63.99997) whole.
std::uint32_t PixelBound(float value) {
    return value <= 0.0f ? 0u : static_cast<std::uint32_t>(value + 1e-3f);
}

} // namespace

Veximg::Veximg(std::string name, std::span<const std::uint8_t> data)
    : name_(std::move(name)), nativeVeximg_(Corvik::Images::NativeVeximg::FromBytes(data)) {
    width_ = nativeVeximg_->Width();
    height_ = nativeVeximg_->Height();
    hasAlpha_ = nativeVeximg_->TransparencyPayloadSize() != 0;
}

std::shared_ptr<Veximg> Veximg::FromBytes(std::string_view name, std::span<const std::uint8_t> data) {
    const std::string key(name);
    return VeximgManager::Instance().RegisterAndGet(key, [&] { return std::make_shared<Veximg>(key, data); });
}

std::shared_ptr<Veximg> Veximg::FromTextAsset(const Engine::TextAsset& asset) {
    // By the asset object, not its name: files of one name in different folders are different pictures.
    return FromBytes(std::to_string(asset.InstanceId()), asset.Bytes());
}

std::shared_ptr<Veximg> Veximg::FromVexImg(const VexImg& img, std::string_view trackID) {
    auto image = FromBytes(trackID, img.data);
    image->SetImportSettings(img.ImportSettings);
    return image;
}

void Veximg::Dispose() {
    VeximgManager::Instance().Unregister(name_, *this);
}

void Veximg::ReleaseResource() {
    sprite_.reset();
    texture_.reset();
    nativeVeximg_->Dispose();
}

std::shared_ptr<Engine::Texture2D> Veximg::DecodeTexture() const {
    // The payloads decode (and their pictures are checked against the stated size) before the
    // texture's memory is taken; writing the pixels below reuses those decodes.
    try {
        nativeVeximg_->RgbDecoder();
        if (hasAlpha_)
            nativeVeximg_->AlphaDecoder();
    } catch (const Corvik::Exceptions::CorvikException&) {
        throw std::runtime_error("fail to decode image");
    }
    auto texture = std::make_shared<Engine::Texture2D>(static_cast<int>(width_), static_cast<int>(height_),
                                                       Engine::TextureFormat::RGBA32, false);
    const auto pixels = texture->RawPixels();
    // Rows bottom-up, the texture's order.
    if (nativeVeximg_->DecodeToRGBA32(pixels.data(), pixels.size(), true) != 0) {
        throw std::runtime_error("fail to decode image");
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Texture2D> Veximg::ToTexture2D() {
    // A failed decode keeps nothing, so the next call decodes again rather than handing out an
    // empty texture as if it were the picture.
    if (!texture_) {
        texture_ = DecodeTexture();
    }
    return texture_;
}

std::shared_ptr<Engine::Texture2D> Veximg::CreateRGBA32Texture2DUnmanaged() {
    return DecodeTexture();
}

std::shared_ptr<Engine::Sprite> Veximg::ToSprite(bool dontGeneratePhysicsShape) {
    if (sprite_) {
        return sprite_;
    }
    auto texture = ToTexture2D();
    const auto& settings = *importSettings_;
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    auto sprite =
        Engine::Sprite::Create(texture, Engine::Rect(0, 0, w, h), settings.Pivot, settings.PixelsPerUnit);
    if (!dontGeneratePhysicsShape) {
        // The box around every pixel that is not fully transparent, in units from the pivot.
        int minX = static_cast<int>(width_), minY = static_cast<int>(height_), maxX = -1, maxY = -1;
        const auto pixels = texture->GetRawTextureData();
        for (int y = 0; y < static_cast<int>(height_); ++y) {
            for (int x = 0; x < static_cast<int>(width_); ++x) {
                if (pixels[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] != 0) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
            }
        }
        if (maxX >= 0) {
            const float ppu = settings.PixelsPerUnit;
            const float left = (minX - settings.Pivot.x * w) / ppu,
                        right = (maxX + 1 - settings.Pivot.x * w) / ppu;
            const float bottom = (minY - settings.Pivot.y * h) / ppu,
                        top = (maxY + 1 - settings.Pivot.y * h) / ppu;
            sprite->SetPhysicsShapes({{{left, bottom}, {right, bottom}, {right, top}, {left, top}}});
        }
    }
    sprite_ = sprite;
    if (sprite->PhysicsShapeCount() > 0) {
        const auto& shape = sprite->GetPhysicsShape(0);
        float minX = shape[0].x, maxX = shape[0].x, minY = shape[0].y, maxY = shape[0].y;
        for (const auto& point : shape) {
            minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
        }
        const float p = sprite->PixelsPerUnit();
        physicalWidth_ = PixelBound((maxX - minX) * p);
        physicalHeight_ = PixelBound((maxY - minY) * p);
        // The shape is relative to the pivot, wherever the pivot is.
        physicalLeft_ = PixelBound(minX * p + w * settings.Pivot.x);
        physicalBottom_ = PixelBound(minY * p + h * settings.Pivot.y);
    } else {
        physicalWidth_ = width_;
        physicalHeight_ = height_;
        physicalLeft_ = 0;
        physicalBottom_ = 0;
    }
    isPhysicalShapeReady_ = true;
    return sprite_;
}

} // namespace Corvik::Images
