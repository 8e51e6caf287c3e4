// Corvik::Images::NativeVeximg and AV1Decoder: a native Veximg container, and views of its decoded payloads.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/Images/Dav1dTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace Corvik::Images {

// One decoded payload: its size, colour description and 8-bit planes. The handle and the plane
// memory belong to the native image and stay valid until it is released, which disposes the
// decoder: every later use, plane views included, throws ObjectDisposedException.
class AV1Decoder : public Common::Native::DisposableObject, public Common::Native::INativePtrHolder {
public:
    explicit AV1Decoder(void* ptr) : ptr_(ptr) {}

    void* NativePtr() const override;

    std::int32_t Width() const;
    std::int32_t Height() const;
    Dav1dMatrixCoefficients Mtrx() const;
    Dav1dColorPrimaries Pri() const;
    Dav1dTransferCharacteristics Trc() const;
    Dav1dChromaSamplePosition Chr() const;
    Dav1dPixelLayout PixelLayout() const;
    // 0 for limited range, anything else for full range.
    std::uint8_t ColorRange() const;
    // Bytes from one row to the next of the luma and of the chroma planes.
    void GetPixelYUVStride(std::int64_t& luma, std::int64_t& chroma) const;

    // The planes, fetched together on first access (once, also from several threads): Y of
    // Width x Height bytes, U and V of ChromaWidth x ChromaHeight bytes (empty for I400).
    // Throws Engine::InvalidOperationException "Pixel format error" for an unknown layout.
    std::span<const std::uint8_t> YPlanar() const;
    std::span<const std::uint8_t> UPlanar() const;
    std::span<const std::uint8_t> VPlanar() const;
    // Chroma plane size: I420 halves both sides, I422 the width, rounding up; 0 for I400.
    std::int32_t ChromaWidth() const;
    std::int32_t ChromaHeight() const;

protected:
    void DisposeUnmanaged() override;

private:
    void FetchPixelYUV() const;

    void* ptr_;
    mutable std::once_flag isYUVFetched_;
    mutable std::int32_t chromaWidth_ = 0;
    mutable std::int32_t chromaHeight_ = 0;
    mutable std::span<const std::uint8_t> yPlanar_;
    mutable std::span<const std::uint8_t> uPlanar_;
    mutable std::span<const std::uint8_t> vPlanar_;
};

// A native Veximg container (owning). Its decoders decode their payload on first access and
// are kept.
class NativeVeximg : public Common::Native::DisposableNativeObject {
public:
    // Throws Engine::InvalidOperationException "Invalid header." unless the data begins with
    // "Veximg00" (checked before any native call), CorvikException when libCorvik refuses it.
    static std::unique_ptr<NativeVeximg> FromBytes(std::span<const std::uint8_t> data);

    std::uint32_t Width() const;
    std::uint32_t Height() const;
    std::uint64_t RgbPayloadSize() const;
    std::uint64_t TransparencyPayloadSize() const;
    // Decode the payload on the first access; the same object afterwards. Touch AlphaDecoder
    // only for an image with a transparency payload.
    AV1Decoder& RgbDecoder();
    AV1Decoder& AlphaDecoder();
    // The raw status of the native decode into output (rows bottom-up when upsideDown).
    std::int64_t DecodeToRGBA32(std::uint8_t* output, std::uint64_t outputSize, bool upsideDown) const;

protected:
    NativeVeximg();
    void DisposeManaged() override;

private:
    std::mutex mutex_;
    std::unique_ptr<AV1Decoder> rgbDecoder_;
    std::unique_ptr<AV1Decoder> alphaDecoder_;
};

} // namespace Corvik::Images
