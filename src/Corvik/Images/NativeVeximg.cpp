// A native Veximg container, and views of its decoded payloads.
#include "src/Corvik/Images/NativeVeximg.h"

#include "engine/tasks/Task.h"
#include "src/Corvik/Images/ImageBinding.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <cstring>

namespace Corvik::Images {

using Util::ExitCodeUtil;

namespace {

// Zero-initialises the result, lets the entry point fill it and returns it only when the status
// passes ThrowIfFailed. T has to match the type the entry point writes, since the address of value
// goes straight to it.
template <typename T, typename Entry> T Get(const Entry& entry, void* handle) {
    T value{};
    ExitCodeUtil::ThrowIfFailed(entry(handle, &value));
    return value;
}

// The low 32 bits of a code as the enumeration.
template <typename E, typename Entry> E Code(const Entry& entry, void* handle) {
    // The entry points write these codes as 64-bit integers, so they are read at that width before
    // narrowing. A code without an enumerator passes through unchanged: 3 read as
    // Dav1dColorPrimaries matches no named value, so a switch over a result needs a default.
    return static_cast<E>(static_cast<std::int32_t>(Get<std::int64_t>(entry, handle)));
}

void DestroyImage(void** slot) {
    ExitCodeUtil::ThrowIfFailed(ImageBinding::ImageVeximgDestroy(slot));
}

} // namespace

// The getters take the handle from here, so a disposed decoder throws before its native entry
// point is called.
void* AV1Decoder::NativePtr() const {
    ThrowIfDisposed();
    return ptr_;
}

std::int32_t AV1Decoder::Width() const {
    return Get<std::int32_t>(ImageBinding::ImageAV1DecoderGetWidth, NativePtr());
}

std::int32_t AV1Decoder::Height() const {
    return Get<std::int32_t>(ImageBinding::ImageAV1DecoderGetHeight, NativePtr());
}

Dav1dMatrixCoefficients AV1Decoder::Mtrx() const {
    return Code<Dav1dMatrixCoefficients>(ImageBinding::ImageAV1DecoderGetMtrx, NativePtr());
}

Dav1dColorPrimaries AV1Decoder::Pri() const {
    return Code<Dav1dColorPrimaries>(ImageBinding::ImageAV1DecoderGetPri, NativePtr());
}

Dav1dTransferCharacteristics AV1Decoder::Trc() const {
    return Code<Dav1dTransferCharacteristics>(ImageBinding::ImageAV1DecoderGetTrc, NativePtr());
}

Dav1dChromaSamplePosition AV1Decoder::Chr() const {
    return Code<Dav1dChromaSamplePosition>(ImageBinding::ImageAV1DecoderGetChr, NativePtr());
}

Dav1dPixelLayout AV1Decoder::PixelLayout() const {
    return Code<Dav1dPixelLayout>(ImageBinding::ImageAV1DecoderGetPixelLayout, NativePtr());
}

std::uint8_t AV1Decoder::ColorRange() const {
    return Get<std::uint8_t>(ImageBinding::ImageAV1DecoderGetColorRange, NativePtr());
}

void AV1Decoder::GetPixelYUVStride(std::int64_t& luma, std::int64_t& chroma) const {
    ExitCodeUtil::ThrowIfFailed(ImageBinding::ImageAV1DecoderGetPixelYUVStride(NativePtr(), &luma, &chroma));
}

// Runs inside call_once from the plane and chroma size accessors. The fields are assigned only
// after every step that can throw, so a failure leaves them empty and the once flag unset, and the
// next access tries again.
void AV1Decoder::FetchPixelYUV() const {
    const std::uint8_t* y = nullptr;
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    ExitCodeUtil::ThrowIfFailed(ImageBinding::ImageAV1DecoderGetPixelYUV(NativePtr(), &y, &u, &v));
    // Held in 64 bits so that the products below don't overflow 32 bits on large pictures.
    const std::int64_t w = Width();
    const std::int64_t h = Height();
    std::int64_t cw = 0;
    std::int64_t ch = 0;
    // Odd sides round up: the last column and row have chroma samples of their own.
    switch (PixelLayout()) {
    case Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I400:
        break;
    case Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I420:
        // A 5 x 3 picture gets 3 x 2 chroma samples here, 6 bytes a plane; as I422 it gets 3 x 3,
        // 9 bytes.
        cw = (w + 1) / 2, ch = (h + 1) / 2;
        break;
    case Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I422:
        cw = (w + 1) / 2, ch = h;
        break;
    case Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I444:
        cw = w, ch = h;
        break;
    default:
        throw Engine::InvalidOperationException("Pixel format error");
    }
    yPlanar_ = {y, static_cast<std::size_t>(w * h)};
    // For I400 both sides are still 0, so U and V stay empty spans whatever pointers came back.
    if (cw * ch > 0) {
        uPlanar_ = {u, static_cast<std::size_t>(cw * ch)};
        vPlanar_ = {v, static_cast<std::size_t>(cw * ch)};
    }
    chromaWidth_ = static_cast<std::int32_t>(cw);
    chromaHeight_ = static_cast<std::int32_t>(ch);
}

std::span<const std::uint8_t> AV1Decoder::YPlanar() const {
    // Checked before the once flag: after disposal the flag may already be set and the spans are
    // cleared, so without this a caller would get an empty plane instead of an exception.
    ThrowIfDisposed();
    std::call_once(isYUVFetched_, [this] { FetchPixelYUV(); });
    return yPlanar_;
}

std::span<const std::uint8_t> AV1Decoder::UPlanar() const {
    ThrowIfDisposed();
    std::call_once(isYUVFetched_, [this] { FetchPixelYUV(); });
    return uPlanar_;
}

std::span<const std::uint8_t> AV1Decoder::VPlanar() const {
    ThrowIfDisposed();
    std::call_once(isYUVFetched_, [this] { FetchPixelYUV(); });
    return vPlanar_;
}

std::int32_t AV1Decoder::ChromaWidth() const {
    ThrowIfDisposed();
    // Shares the flag with the plane accessors, so asking for a chroma size first also fetches the
    // planes.
    std::call_once(isYUVFetched_, [this] { FetchPixelYUV(); });
    return chromaWidth_;
}

std::int32_t AV1Decoder::ChromaHeight() const {
    ThrowIfDisposed();
    std::call_once(isYUVFetched_, [this] { FetchPixelYUV(); });
    return chromaHeight_;
}

// Drops the views, which would otherwise point into memory the native image is about to give up.
// The handle isn't freed here because the decoder doesn't own it.
void AV1Decoder::DisposeUnmanaged() {
    yPlanar_ = {};
    uPlanar_ = {};
    vPlanar_ = {};
    DisposableObject::DisposeUnmanaged();
}

// Starts with a null handle; FromBytes fills it through PtrSlot, and DestroyImage is the function
// that releases it.
NativeVeximg::NativeVeximg() : DisposableNativeObject(nullptr, true, &DestroyImage) {}

std::unique_ptr<NativeVeximg> NativeVeximg::FromBytes(std::span<const std::uint8_t> data) {
    // The size test comes first so that memcmp doesn't read past shorter data: 7 bytes are refused
    // without being compared.
    if (data.size() < 8 || std::memcmp(data.data(), CORVIK_VEXIMG_MAGIC, 8) != 0) {
        throw Engine::InvalidOperationException("Invalid header.");
    }
    // The owner exists before the native call, so the handle is written directly into the object
    // that releases it. Plain new is used because make_unique can't reach the protected
    // constructor.
    std::unique_ptr<NativeVeximg> image(new NativeVeximg());
    ExitCodeUtil::ThrowIfFailed(ImageBinding::ImageVeximgCreate(image->PtrSlot(), data.data(), data.size()));
    return image;
}

std::uint32_t NativeVeximg::Width() const {
    return Get<std::uint32_t>(ImageBinding::ImageVeximgGetWidth, NativePtr());
}

std::uint32_t NativeVeximg::Height() const {
    return Get<std::uint32_t>(ImageBinding::ImageVeximgGetHeight, NativePtr());
}

std::uint64_t NativeVeximg::RgbPayloadSize() const {
    return Get<std::uint64_t>(ImageBinding::ImageVeximgGetRgbPayloadSize, NativePtr());
}

std::uint64_t NativeVeximg::TransparencyPayloadSize() const {
    return Get<std::uint64_t>(ImageBinding::ImageVeximgGetTransparencyPayloadSize, NativePtr());
}

// The lock makes simultaneous first calls share one decoder. A failed native call throws before
// rgbDecoder_ is set, so the next call tries again. The reference is valid only while this object
// lives.
AV1Decoder& NativeVeximg::RgbDecoder() {
    std::lock_guard lock(mutex_);
    if (!rgbDecoder_) {
        void* decoder = nullptr;
        ExitCodeUtil::ThrowIfFailed(ImageBinding::ImageVeximgEnsureRGBDecodedCreated(NativePtr(), &decoder));
        rgbDecoder_ = std::make_unique<AV1Decoder>(decoder);
    }
    return *rgbDecoder_;
}

AV1Decoder& NativeVeximg::AlphaDecoder() {
    std::lock_guard lock(mutex_);
    if (!alphaDecoder_) {
        void* decoder = nullptr;
        ExitCodeUtil::ThrowIfFailed(
            ImageBinding::ImageVeximgEnsureAlphaDecodedCreated(NativePtr(), &decoder));
        alphaDecoder_ = std::make_unique<AV1Decoder>(decoder);
    }
    return *alphaDecoder_;
}

std::int64_t NativeVeximg::DecodeToRGBA32(std::uint8_t* output, std::uint64_t outputSize,
                                          bool upsideDown) const {
    // The status is returned rather than thrown, so the caller has to test it; 0 means success.
    return ImageBinding::ImageVeximgDecodeToRGBA32(NativePtr(), output, outputSize, upsideDown ? 1 : 0);
}

// The decoders are disposed but not reset, so references handed out earlier still point at live
// objects, which throw on use instead of dangling.
void NativeVeximg::DisposeManaged() {
    std::lock_guard lock(mutex_);
    if (rgbDecoder_) {
        rgbDecoder_->Dispose();
    }
    if (alphaDecoder_) {
        alphaDecoder_->Dispose();
    }
}

} // namespace Corvik::Images
