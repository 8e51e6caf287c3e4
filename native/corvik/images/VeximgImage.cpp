// The native Veximg image and its entry points, with those of its decoders.
#include "native/corvik/images/VeximgImage.h"

#include "native/corvik/images/ColorConversion.h"

#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

namespace Corvik::Native {

// The layout is read from the caller's bytes before they are copied, so a refused container costs
// no copy. The offsets in layout_ hold for bytes_ as well, because the whole container is copied,
// header included.
VeximgImage::VeximgImage(const uint8_t* data, uint64_t size)
    : Object(kKind), layout_(ReadVeximgLayout(data, size)) {
    bytes_.assign(data, data + size);
}

// Takes no lock and touches only bytes_ and layout_, which do not change after construction. That
// is what lets DecodeAlpha run on another thread beside it; storing the result is left to the
// caller, who holds the mutex.
std::unique_ptr<Av1Planes> VeximgImage::DecodeColour() const {
    return DecodeAv1(std::span(bytes_).subspan(layout_.colourOffset, layout_.colourSize), layout_.width,
                     layout_.height);
}

std::unique_ptr<Av1Planes> VeximgImage::DecodeAlpha() const {
    return DecodeAv1(std::span(bytes_).subspan(layout_.alphaOffset, layout_.alphaSize), layout_.width,
                     layout_.height);
}

// The lock is held through the decode, so a second caller waits and then gets the same planes.
// When the decode throws, colour_ stays null and the next call tries again. The reference stays
// valid after the lock is released, since a stored result is not replaced while the image lives.
const Av1Planes& VeximgImage::Colour() {
    std::lock_guard lock(mutex_);
    if (!colour_) {
        colour_ = DecodeColour();
    }
    return *colour_;
}

const Av1Planes& VeximgImage::Alpha() {
    // Needs no lock, as layout_ is fixed at construction.
    if (layout_.alphaSize == 0) {
        Fail(CORVIK_E_NOT_FOUND, "the image has no transparency payload");
    }
    std::lock_guard lock(mutex_);
    if (!alpha_) {
        alpha_ = DecodeAlpha();
    }
    return *alpha_;
}

std::pair<const Av1Planes*, const Av1Planes*> VeximgImage::Both() {
    if (layout_.alphaSize == 0) {
        // Has to return before the lock below is taken: Colour() locks the same mutex, which is
        // not recursive.
        return {&Colour(), nullptr};
    }
    std::lock_guard lock(mutex_);
    // A thread is worth starting only when both are missing. If one is already there, the plain
    // checks further down decode the other on this thread.
    if (!colour_ && !alpha_) {
        // The two payloads do not depend on each other: the transparency decodes beside the colour.
        std::unique_ptr<Av1Planes> alpha;
        std::exception_ptr alphaFailure;
        std::thread worker;
        try {
            worker = std::thread([&] {
                // An exception leaving a thread's function would end the process, so it is kept
                // and rethrown on the calling thread after the join.
                try {
                    alpha = DecodeAlpha();
                } catch (...) {
                    alphaFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
        }
        std::exception_ptr colourFailure;
        try {
            colour_ = DecodeColour();
        } catch (...) {
            // Kept rather than thrown at once: the worker writes to locals of this block, and
            // destroying a joinable thread terminates the process, so the join must come first.
            colourFailure = std::current_exception();
        }
        if (worker.joinable()) {
            worker.join();
            // Moved only after the join, when the worker no longer writes to it. This happens even
            // if the colour failed, so a later call has only the colour left to decode.
            alpha_ = std::move(alpha);
        }
        // When both decodes failed, the caller sees the colour's failure.
        if (colourFailure) {
            std::rethrow_exception(colourFailure);
        }
        if (alphaFailure) {
            std::rethrow_exception(alphaFailure);
        }
    }
    if (!colour_) {
        colour_ = DecodeColour();
    }
    if (!alpha_) {
        alpha_ = DecodeAlpha();
    }
    return {colour_.get(), alpha_.get()};
}

} // namespace Corvik::Native

using namespace Corvik::Native;

namespace {

// Borrowed decoders are handed out as handles; the image keeps them.
CorvikHandle Borrowed(const Av1Planes& planes) {
    // The const is dropped only to form the handle. The caller does not own it: colour_ and alpha_
    // do, so it is valid only while the image exists.
    return static_cast<Object*>(const_cast<Av1Planes*>(&planes));
}

uint64_t RgbaSize(int32_t width, int32_t height) {
    // The cast makes the whole product 64-bit: 40000 x 30000 pixels need 4800000000 bytes, more
    // than 32 bits can hold.
    return static_cast<uint64_t>(width) * height * 4;
}

void CheckOutput(const uint8_t* output, uint64_t outputSize, uint64_t needed) {
    // A null buffer gets the same error as a short one, with the needed size in the message. A
    // larger buffer is accepted.
    if (output == nullptr || outputSize < needed) {
        Fail(CORVIK_E_BUFFER_TOO_SMALL,
             "buffer of " + std::to_string(outputSize) + " bytes, " + std::to_string(needed) + " needed");
    }
}

} // namespace

int64_t CorvikImageVeximgCreate(CorvikHandle* slot, const uint8_t* data, uint64_t size) {
    return Guard([&] {
        Out(slot, "slot");
        // The constructor checks the container, so Emit is reached only with a complete image.
        Emit(slot, std::make_unique<VeximgImage>(data, size));
    });
}

int64_t CorvikImageVeximgDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<VeximgImage>(slot); });
}

int64_t CorvikImageVeximgGetWidth(CorvikHandle image, uint32_t* width) {
    return Guard([&] { *Out(width, "width") = Expect<VeximgImage>(image).Layout().width; });
}

int64_t CorvikImageVeximgGetHeight(CorvikHandle image, uint32_t* height) {
    return Guard([&] { *Out(height, "height") = Expect<VeximgImage>(image).Layout().height; });
}

int64_t CorvikImageVeximgGetRgbPayloadSize(CorvikHandle image, uint64_t* size) {
    return Guard([&] { *Out(size, "size") = Expect<VeximgImage>(image).Layout().colourSize; });
}

int64_t CorvikImageVeximgGetTransparencyPayloadSize(CorvikHandle image, uint64_t* size) {
    // Comes from the header, so nothing is decoded for it; 0 means no transparency.
    return Guard([&] { *Out(size, "size") = Expect<VeximgImage>(image).Layout().alphaSize; });
}

int64_t CorvikImageVeximgDecodeToRGBA32(CorvikHandle image, uint8_t* output, uint64_t outputSize,
                                        int32_t upsideDown) {
    return Guard([&] {
        auto& self = Expect<VeximgImage>(image);
        // Checked before Both(), so a short buffer is refused without the cost of decoding.
        CheckOutput(output, outputSize, RgbaSize(self.Layout().width, self.Layout().height));
        const auto [colour, alpha] = self.Both();
        WriteRgba(*colour, alpha, output, upsideDown != 0);
    });
}

int64_t CorvikImageVeximgEnsureRGBDecodedCreated(CorvikHandle image, CorvikHandle* decoder) {
    return Guard([&] {
        auto& self = Expect<VeximgImage>(image);
        Out(decoder, "decoder");
        *decoder = Borrowed(self.Colour());
    });
}

int64_t CorvikImageVeximgEnsureAlphaDecodedCreated(CorvikHandle image, CorvikHandle* decoder) {
    return Guard([&] {
        auto& self = Expect<VeximgImage>(image);
        // Done ahead of the decode, so a slot that Out refuses costs no decoding.
        Out(decoder, "decoder");
        *decoder = Borrowed(self.Alpha());
    });
}

int64_t CorvikImageAV1DecoderGetWidth(CorvikHandle decoder, int32_t* width) {
    return Guard([&] { *Out(width, "width") = Expect<Av1Planes>(decoder).width; });
}

int64_t CorvikImageAV1DecoderGetHeight(CorvikHandle decoder, int32_t* height) {
    return Guard([&] { *Out(height, "height") = Expect<Av1Planes>(decoder).height; });
}

// Each use defines one getter that assigns the named field of the planes to an int64_t. The name
// is pasted into the function's name, so changing it changes the entry point.
#define CORVIK_DEFINE_DECODER_CODE(Name, member)                                                             \
    int64_t CorvikImageAV1DecoderGet##Name(CorvikHandle decoder, int64_t* value) {                           \
        return Guard([&] { *Out(value, "value") = Expect<Av1Planes>(decoder).member; });                     \
    }
CORVIK_DEFINE_DECODER_CODE(Mtrx, matrix)
CORVIK_DEFINE_DECODER_CODE(Pri, primaries)
CORVIK_DEFINE_DECODER_CODE(Trc, transfer)
CORVIK_DEFINE_DECODER_CODE(Chr, chromaPosition)
CORVIK_DEFINE_DECODER_CODE(PixelLayout, layout)
#undef CORVIK_DEFINE_DECODER_CODE

int64_t CorvikImageAV1DecoderGetColorRange(CorvikHandle decoder, uint8_t* value) {
    return Guard([&] { *Out(value, "value") = Expect<Av1Planes>(decoder).fullRange; });
}

int64_t CorvikImageAV1DecoderGetPixelYUV(CorvikHandle decoder, const uint8_t** y, const uint8_t** u,
                                         const uint8_t** v) {
    return Guard([&] {
        const auto& planes = Expect<Av1Planes>(decoder);
        // All three go through Out before the first is written, so if one is refused, none has
        // received a plane pointer. The pointers lead into the decoder's own planes and last no
        // longer than it does; an empty u or v is given as null.
        Out(y, "y"), Out(u, "u"), Out(v, "v");
        *y = planes.y.data();
        *u = planes.u.empty() ? nullptr : planes.u.data();
        *v = planes.v.empty() ? nullptr : planes.v.data();
    });
}

int64_t CorvikImageAV1DecoderGetPixelYUVStride(CorvikHandle decoder, int64_t* luma, int64_t* chroma) {
    return Guard([&] {
        const auto& planes = Expect<Av1Planes>(decoder);
        *Out(luma, "luma") = planes.width;
        *Out(chroma, "chroma") = planes.chromaWidth;
    });
}

int64_t CorvikImageAV1DecoderGetPixelMonochrome8(CorvikHandle decoder, uint8_t* result, uint64_t resultSize,
                                                 int32_t lineStride, int32_t pixelStride,
                                                 int32_t upsideDown) {
    return Guard([&] {
        const auto& planes = Expect<Av1Planes>(decoder);
        // The last pixel of a row needs one byte, not a full pixel stride: 100 pixels at stride 4
        // span 99 x 4 + 1 = 397 bytes.
        const int64_t rowSpan = static_cast<int64_t>(planes.width - 1) * pixelStride + 1;
        // With a pixel stride of at least 1 the span is positive, so this also refuses a zero or
        // negative line stride before it is used in the size below.
        if (pixelStride < 1 || lineStride < rowSpan) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "pixel stride " + std::to_string(pixelStride) +
                                                " and line stride " + std::to_string(lineStride) +
                                                " do not hold a row of " + std::to_string(planes.width));
        }
        // The last row likewise needs only its span: 50 such rows at line stride 400 take 49 x 400
        // + 397 = 19997 bytes, not 20000.
        CheckOutput(result, resultSize, static_cast<uint64_t>(planes.height - 1) * lineStride + rowSpan);
        WriteLuma(planes, result, lineStride, pixelStride, upsideDown != 0);
    });
}

int64_t CorvikImageAV1DecoderGetPixelRGBA32(CorvikHandle decoder, uint8_t* result, uint64_t resultSize,
                                            int32_t upsideDown) {
    return Guard([&] {
        const auto& planes = Expect<Av1Planes>(decoder);
        CheckOutput(result, resultSize, RgbaSize(planes.width, planes.height));
        // No alpha planes are passed, so every pixel comes out with alpha 255, even if the image
        // that owns this decoder has transparency.
        WriteRgba(planes, nullptr, result, upsideDown != 0);
    });
}
