// Engine::Texture, Engine::Texture2D and Engine::RenderTexture: pictures for drawing, from pixels
// or PNG files, and pictures that cameras and full-screen passes draw into.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PixelImage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace Engine {

// Pixel layouts of Texture2D.
enum class TextureFormat : std::uint8_t {
    RGBA32, // 4 bytes a pixel
    R8,     // 1 byte a pixel, sampled as (r, 0, 0, 1)
    Alpha8, // 1 byte a pixel, sampled as (1, 1, 1, a): glyphs and masks
};
// Bytes of one pixel in a format.
int BytesPerPixel(TextureFormat format);

// How texels are filtered when sampled.
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
// What texture coordinates outside 0..1 read.
enum class TextureWrapMode : std::uint8_t { Repeat, Clamp, Mirror };

// Base of everything a material can sample.
class Texture : public Object {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode);
    // (1/width, 1/height, width, height), as shaders read it from "<name>_TexelSize".
    Vector4 TexelSize() const;
    virtual bool IsRenderTexture() const = 0;

    // Device use.
    GpuHandle& Gpu() const { return gpu_; }
    // Bumped when the filter or wrap mode changes.
    std::uint64_t SamplerVersion() const { return samplerVersion_; }

protected:
    Texture(int width, int height);
    int width_;
    int height_;

private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
    std::uint64_t samplerVersion_ = 1;
    mutable GpuHandle gpu_;
};

// A picture held in memory and uploaded to the device when first drawn after each Apply.
// Pixel (0, 0) is the bottom-left corner, as texture coordinates (0, 0). Any thread may build a
// texture; once it is drawn, change it on the main thread only.
class Texture2D final : public Texture {
public:
    // A texture of the given size, every pixel zero (transparent black).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // A texture holding the picture.
    static std::shared_ptr<Texture2D> FromImage(const PixelImage& image, bool mipChain = false);
    // A texture taking over the picture's pixels without copying them (image is left empty).
    static std::shared_ptr<Texture2D> FromImage(PixelImage&& image, bool mipChain = false);
    // Decodes PNG bytes into a new RGBA32 texture, within the picture budget of where the bytes
    // come from; throws ImageCodecException.
    static std::shared_ptr<Texture2D> FromPng(std::span<const std::uint8_t> bytes, bool mipChain = false,
                                              PixelImage::Source source = PixelImage::Source::Downloaded);
    // Shared 4×4 textures every default material falls back to.
    static const std::shared_ptr<Texture2D>& WhiteTexture();
    static const std::shared_ptr<Texture2D>& BlackTexture();

    TextureFormat Format() const { return format_; }
    bool MipChain() const { return mipChain_; }
    // False after Apply(…, true): the pixels went to the device and are no longer kept.
    bool IsReadable() const { return readable_; }

    // Replaces size and contents from PNG bytes (format becomes RGBA32) and applies. False, with
    // the texture unchanged and the error logged, when the bytes are not a PNG picture.
    bool LoadImage(std::span<const std::uint8_t> pngBytes);
    // Replaces the raw pixel bytes; the size must be width × height × bytes per pixel.
    // Throws std::invalid_argument otherwise.
    void LoadRawTextureData(std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> GetRawTextureData() const {
        return {reinterpret_cast<const std::uint8_t*>(words_.data()), byteCount_};
    }
    // Direct access to the bytes, rows bottom up; call Apply after writing.
    std::span<std::uint8_t> RawPixels() {
        return {reinterpret_cast<std::uint8_t*>(words_.data()), byteCount_};
    }

    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::FromColor(color)); }
    void SetPixel32(int x, int y, Color32 color);
    // Every pixel, bottom row first; the count must be width × height (std::invalid_argument).
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> pixels);
    // A block of pixels at (x, y); the block must lie inside the texture (std::out_of_range).
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
    // The contents as an RGBA picture (single-channel formats expand as they sample).
    PixelImage ToImage() const;

    // Changes the size (and format); the contents become zero. Call Apply to upload.
    void Reinitialize(int width, int height, TextureFormat format);
    void Reinitialize(int width, int height) { Reinitialize(width, height, format_); }
    // Marks the contents for upload at the next draw. With makeNoLongerReadable the pixels are
    // dropped once uploaded (or at once when no device draws).
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Device use: the version Apply bumps, and the pixels once they were uploaded.
    std::uint64_t ContentVersion() const { return contentVersion_; }
    bool SizeChangedSinceUpload() const { return sizeChanged_; }
    void MarkUploaded();

    bool IsRenderTexture() const override { return false; }

private:
    void CheckPixelAccess(int x, int y) const;
    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    bool dropAfterUpload_ = false;
    bool sizeChanged_ = true;
    std::uint64_t contentVersion_ = 1;
    // Resizes the contents to the current size and format, every byte zero.
    void ClearBytes();
    // The pixel bytes, in whole Color32 words so that a decoded picture's pixels can be taken over.
    PixelVector words_;
    std::size_t byteCount_ = 0;
};

// Formats of render textures: ARGB32 holds 8 bits a channel in [0, 1]; ARGBHalf a 16-bit float a
// channel, so values above 1 and small ones keep their worth (the bloom chain's levels).
enum class RenderTextureFormat : std::uint8_t { ARGB32, ARGBHalf };

// A texture that cameras and Graphics::Blit draw into. The device object is made by Create or
// when first drawn into or sampled; its contents live on the device only (read them back with
// Screenshot). Main thread only.
class RenderTexture final : public Texture {
public:
    // depth: 0 for none, 16 or 24 for a depth buffer.
    RenderTexture(int width, int height, int depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }
    // Changes the size; a created texture is released and made again at its next use.
    void SetSize(int width, int height);
    // Makes the device object now; false without a device or when the device refuses.
    bool Create();
    bool IsCreated() const;
    // Drops the device object (and its contents); it is made again when used.
    void Release();

    // A render texture from the shared pool: free textures of the same size, depth and format are
    // reused, others are made. Give it back with ReleaseTemporary; a texture not asked for again
    // for a few frames is freed. The pointer stays valid until released.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture* texture);
    // Frees pooled textures unused for a while; the render pipeline calls it once a frame.
    static void CollectTemporaries();
    // Temporary textures now handed out (tests).
    static int TemporariesInUse();

    bool IsRenderTexture() const override { return true; }

private:
    int depth_;
    RenderTextureFormat format_;
};

} // namespace Engine
