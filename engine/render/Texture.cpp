// Textures in memory, render textures and the pool of temporary render textures.
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace Engine {

int BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::RGBA32 ? 4 : 1;
}

// Sizes below 1 become 1, which keeps the divisions in TexelSize away from zero.
Texture::Texture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

void Texture::SetFilterMode(FilterMode mode) {
    // The version rises only on a real change, so setting the same mode again does not look like a
    // new sampler state.
    if (mode != filterMode_) {
        filterMode_ = mode;
        ++samplerVersion_;
    }
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (mode != wrapMode_) {
        wrapMode_ = mode;
        ++samplerVersion_;
    }
}

Vector4 Texture::TexelSize() const {
    return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_), static_cast<float>(width_),
            static_cast<float>(height_)};
}

// Texture2D ------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain) {
    ClearBytes();
}

void Texture2D::ClearBytes() {
    // Widening to size_t before multiplying keeps the product of a large texture from overflowing
    // int.
    byteCount_ = static_cast<std::size_t>(width_) * height_ * BytesPerPixel(format_);
    // Storage is in whole four-byte words, rounded up. A 3x3 R8 texture has 9 bytes and gets 3
    // words, so byteCount_, not the word count, tells how much of it is pixel data.
    words_.assign((byteCount_ + 3) / 4, Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const PixelImage& image, bool mipChain) {
    auto texture = std::make_shared<Texture2D>(image.width, image.height, TextureFormat::RGBA32, mipChain);
    // An image that reports itself empty leaves the zeroed pixels from the constructor. Otherwise
    // SetPixels32 throws when the pixel count does not match the size.
    if (!image.Empty())
        texture->SetPixels32(image.pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(PixelImage&& image, bool mipChain) {
    // The fast path below takes the pixel vector as it is, so its length must already match the
    // size. Other images go through the copying overload, where SetPixels32 throws on a mismatch.
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return FromImage(static_cast<const PixelImage&>(image), mipChain);
    // Starts as 1x1 so that no full-size buffer is allocated and cleared just to be replaced by
    // the image's own vector.
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, mipChain);
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->words_ = std::move(image.pixels);
    texture->byteCount_ = texture->words_.size() * 4;
    // Moving the vector out leaves the old width and height behind; resetting the image keeps it
    // from claiming pixels it no longer has.
    image = PixelImage{};
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::span<const std::uint8_t> bytes, bool mipChain,
                                              PixelImage::Source source) {
    return FromImage(PixelImage::DecodePng(bytes, source), mipChain);
}

namespace {
std::shared_ptr<Texture2D> SolidTexture(const char* name, Color32 color) {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->SetName(name);
    // SetPixels32 demands exactly width times height pixels, so this 16 goes with the 4x4 size
    // above.
    const std::vector<Color32> pixels(16, color);
    t->SetPixels32(pixels);
    t->Apply();
    return t;
}
} // namespace

const std::shared_ptr<Texture2D>& Texture2D::WhiteTexture() {
    // Built on the first call and shared by all callers, so writing to its pixels would change it
    // for everyone.
    static const auto t = SolidTexture("White", {255, 255, 255, 255});
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::BlackTexture() {
    static const auto t = SolidTexture("Black", {0, 0, 0, 255});
    return t;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> pngBytes) {
    // Decoding goes into a local image first, so a failed decode returns false with the texture's
    // pixels, size and format untouched. Only ImageCodecException is turned into false; other
    // exceptions pass through.
    PixelImage image;
    try {
        image = PixelImage::DecodePng(pngBytes);
    } catch (const ImageCodecException& e) {
        Log::Error("Texture '{}': {}", Name(), e.what());
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    format_ = TextureFormat::RGBA32;
    // The texture has bytes in memory again, even if an earlier upload had dropped them.
    readable_ = true;
    sizeChanged_ = true;
    words_ = std::move(image.pixels); // the decoded pixels are taken over, not copied
    byteCount_ = words_.size() * 4;
    Apply();
    return true;
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> bytes) {
    const std::size_t expected = static_cast<std::size_t>(width_) * height_ * BytesPerPixel(format_);
    // The size must match exactly: an 8x4 R8 texture takes 32 bytes, and an RGBA32 one of that
    // size 128.
    if (bytes.size() != expected)
        throw std::invalid_argument(
            fmt::format("raw data of {} bytes does not fit a {}x{} texture of {} bytes", bytes.size(), width_,
                        height_, expected));
    // A texture whose bytes were dropped has no storage left, so it must be allocated again before
    // the copy.
    if (!readable_)
        ClearBytes();
    readable_ = true;
    std::memcpy(RawPixels().data(), bytes.data(), bytes.size());
}

void Texture2D::CheckPixelAccess(int x, int y) const {
    if (!readable_)
        throw std::logic_error(fmt::format("texture '{}' is not readable", Name()));
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range(fmt::format("pixel ({}, {}) outside a {}x{} texture", x, y, width_, height_));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    CheckPixelAccess(x, y);
    const auto bytes = GetRawTextureData();
    // Rows follow one another without padding: in a texture 8 wide, pixel (3, 2) has index 2 * 8 +
    // 3 = 19, which in RGBA32 starts at byte 76.
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    switch (format_) {
    case TextureFormat::RGBA32:
        return {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    case TextureFormat::R8:
        // The single-channel formats are filled out to a full colour: R8 as opaque red, Alpha8 as
        // white with the stored alpha.
        return {bytes[i], 0, 0, 255};
    case TextureFormat::Alpha8:
        return {255, 255, 255, bytes[i]};
    }
    return {};
}

// Changes only the bytes in memory; contentVersion_ moves when Apply is called, so several writes
// can share one Apply. The single-channel formats keep just red or alpha and lose the rest of c.
// Unlike SetPixels32, this throws on a texture whose bytes were dropped.
void Texture2D::SetPixel32(int x, int y, Color32 c) {
    CheckPixelAccess(x, y);
    const auto bytes = RawPixels();
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    switch (format_) {
    case TextureFormat::RGBA32:
        std::memcpy(&bytes[i * 4], &c, 4);
        break;
    case TextureFormat::R8:
        bytes[i] = c.r;
        break;
    case TextureFormat::Alpha8:
        bytes[i] = c.a;
        break;
    }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!readable_)
        throw std::logic_error(fmt::format("texture '{}' is not readable", Name()));
    std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
    if (format_ == TextureFormat::RGBA32) {
        // In RGBA32 each word is already one pixel, so the block is copied whole; the other
        // formats are widened pixel by pixel through GetPixel32.
        std::memcpy(out.data(), words_.data(), byteCount_);
    } else {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                out[static_cast<std::size_t>(y) * width_ + x] = GetPixel32(x, y);
    }
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    SetPixels32(0, 0, width_, height_, pixels);
}

void Texture2D::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range(
            fmt::format("block {}x{} at ({}, {}) outside a {}x{} texture", w, h, x, y, width_, height_));
    if (pixels.size() != static_cast<std::size_t>(w) * h)
        throw std::invalid_argument(fmt::format("{} pixels given for a {}x{} block", pixels.size(), w, h));
    // When the block covers just part of the texture, the pixels around it stay zero after this.
    if (!readable_)
        ClearBytes(); // the bytes were dropped after upload: start again from zero
    readable_ = true;
    const auto bytes = RawPixels();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const Color32 c = pixels[static_cast<std::size_t>(row) * w + col];
            // The source index counts in rows of w and the target index in rows of width_, so a
            // block narrower than the texture lands in the right columns.
            const std::size_t i = static_cast<std::size_t>(y + row) * width_ + (x + col);
            if (format_ == TextureFormat::RGBA32)
                std::memcpy(&bytes[i * 4], &c, 4);
            else
                bytes[i] = format_ == TextureFormat::R8 ? c.r : c.a;
        }
    }
}

PixelImage Texture2D::ToImage() const {
    PixelImage image;
    image.width = width_;
    image.height = height_;
    // GetPixels32 throws std::logic_error when the bytes were dropped, so no image comes from an
    // unreadable texture.
    const auto pixels = GetPixels32();
    image.pixels.assign(pixels.begin(), pixels.end());
    return image;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    format_ = format;
    readable_ = true;
    sizeChanged_ = true;
    // Must come after the new size and format are stored, since the buffer is measured from them.
    // The old pixels are lost, and contentVersion_ does not change until Apply.
    ClearBytes();
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    ++contentVersion_;
    // Each call overwrites the request, so an Apply that keeps the texture readable cancels an
    // earlier one whose upload has not happened yet.
    dropAfterUpload_ = makeNoLongerReadable;
    // Without a device there is no upload to wait for, so the bytes are dropped at once and the
    // texture becomes unreadable just as it would after an upload.
    if (makeNoLongerReadable && GraphicsDevice::Current() == nullptr)
        MarkUploaded();
}

void Texture2D::MarkUploaded() {
    sizeChanged_ = false;
    if (dropAfterUpload_) {
        readable_ = false;
        words_.clear();
        // clear() alone keeps the vector's capacity; this asks for the memory itself to be given
        // back.
        words_.shrink_to_fit();
        byteCount_ = 0;
        dropAfterUpload_ = false;
    }
}

// RenderTexture --------------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), depth_(depth), format_(format) {}

void RenderTexture::SetSize(int width, int height) {
    // Clamped before the comparison, so asking for 0x0 on a 1x1 texture counts as no change and
    // keeps the target.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_)
        return;
    // The device target has the old size, so it is let go here; this method does not make a new
    // one.
    Release();
    width_ = width;
    height_ = height;
}

bool RenderTexture::Create() {
    auto* device = GraphicsDevice::Current();
    return device && device->CreateRenderTarget(*this);
}

bool RenderTexture::IsCreated() const {
    auto* device = GraphicsDevice::Current();
    // A handle made by an earlier device still says it is set, so its serial must also match the
    // current device's.
    return device && Gpu().IsSet() && Gpu().DeviceSerial() == device->Serial();
}

void RenderTexture::Release() {
    Gpu().Release();
}

namespace {
struct PooledTexture {
    // Held by pointer so that the addresses given out by GetTemporary stay valid while the vector
    // grows or loses other entries.
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    std::uint64_t lastUsed = 0;
};
struct TemporaryPool {
    std::vector<PooledTexture> entries;
    std::uint64_t frame = 0;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}
} // namespace

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    auto& pool = Pool();
    // The same clamp as in the constructor; without it a request for width 0 would never match the
    // pooled texture of width 1.
    width = std::max(1, width);
    height = std::max(1, height);
    for (auto& e : pool.entries) {
        // Size, depth and format must all match exactly; a larger free texture is not used. A
        // reused one is returned as it is, without clearing.
        if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height &&
            e.texture->Depth() == depth && e.texture->Format() == format) {
            e.inUse = true;
            e.lastUsed = pool.frame;
            return e.texture.get();
        }
    }
    PooledTexture entry;
    entry.texture = std::make_unique<RenderTexture>(width, height, depth, format);
    entry.texture->SetName("TempBuffer");
    entry.inUse = true;
    entry.lastUsed = pool.frame;
    pool.entries.push_back(std::move(entry));
    return pool.entries.back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture)
        return;
    for (auto& e : Pool().entries) {
        if (e.texture.get() == texture) {
            if (!e.inUse)
                Log::Warning("RenderTexture::ReleaseTemporary: texture released twice");
            // The texture stays in the pool for the next matching request; CollectTemporaries is
            // what destroys it. lastUsed is not renewed here, so its age counts from when it was
            // handed out.
            e.inUse = false;
            return;
        }
    }
    Log::Warning("RenderTexture::ReleaseTemporary: not a temporary render texture");
}

void RenderTexture::CollectTemporaries() {
    auto& pool = Pool();
    ++pool.frame;
    // Kept for a few frames so that sizes asked for every frame are never made again.
    constexpr std::uint64_t keepFrames = 15;
    // A free texture handed out at frame 10 survives up to frame 25 and goes at 26, when the
    // difference is 16. One still in use is kept whatever its age, but if it was held longer than
    // that it goes at the first collection after its release.
    std::erase_if(pool.entries,
                  [&](const PooledTexture& e) { return !e.inUse && pool.frame - e.lastUsed > keepFrames; });
}

int RenderTexture::TemporariesInUse() {
    return static_cast<int>(
        std::count_if(Pool().entries.begin(), Pool().entries.end(), [](const auto& e) { return e.inUse; }));
}

} // namespace Engine
