// One AV1 payload decoded by dav1d into packed 8-bit planes.
#include "native/corvik/images/Av1Planes.h"

#include <dav1d/dav1d.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace Corvik::Native {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
    Fail(CORVIK_E_IMAGE, "AV1 payload: " + why);
}

// Closes the decoder and drops what it still holds.
struct Decoder {
    Dav1dContext* context = nullptr;
    Dav1dData data{};
    Dav1dPicture picture{};
    bool hasPicture = false;

    // Runs on the error paths too, as Decoder is a local of DecodeAv1. The picture is released
    // only if one was received, and the data only if dav1d has not consumed all of it.
    ~Decoder() {
        if (hasPicture) {
            dav1d_picture_unref(&picture);
        }
        if (data.sz > 0) {
            dav1d_data_unref(&data);
        }
        dav1d_close(&context);
    }
};

// dav1d asks for a callback to free wrapped data; the payload belongs to the caller, so there is
// nothing to free.
void KeepPayload(const uint8_t*, void*) {}

// Drops the padding that dav1d may leave at the end of each row. With a stride of 64 and a width
// of 50, row 2 is read from offset 128 and written to offset 100.
void CopyPlane(std::vector<uint8_t>& out, const void* data, ptrdiff_t stride, int32_t width, int32_t height) {
    out.resize(static_cast<size_t>(width) * height);
    const auto* from = static_cast<const uint8_t*>(data);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(out.data() + static_cast<size_t>(row) * width, from + row * stride, width);
    }
}

} // namespace

std::unique_ptr<Av1Planes> DecodeAv1(std::span<const uint8_t> payload, uint32_t width, uint32_t height) {
    Dav1dSettings settings;
    dav1d_default_settings(&settings);
    // Large pictures decode on a few threads; small ones (most jackets and icons) are faster on one.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    settings.n_threads =
        pixels >= 1024 * 1024 ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
    // One frame in flight makes dav1d return a picture without waiting for later frames, which a
    // still image does not have.
    settings.max_frame_delay = 1;
    settings.all_layers = 0;
    // A payload may not claim a bigger frame than the container states.
    settings.frame_size_limit = static_cast<unsigned>(pixels);
    settings.logger.callback = nullptr;

    Decoder decoder;
    if (dav1d_open(&decoder.context, &settings) < 0) {
        Fail(CORVIK_E_OUT_OF_MEMORY, "cannot open the AV1 decoder");
    }
    // Wraps the payload without copying it, so the caller's memory must stay valid until the
    // decoder is closed at the end of this function.
    if (dav1d_data_wrap(&decoder.data, payload.data(), payload.size(), &KeepPayload, nullptr) < 0) {
        Fail(CORVIK_E_OUT_OF_MEMORY, "cannot hand the payload to the AV1 decoder");
    }
    int result = 0;
    // EAGAIN from sending means that dav1d wants its output collected first, so each send is
    // followed by a request for a picture. The loop ends with the first picture or once the data
    // is used up.
    do {
        result = dav1d_send_data(decoder.context, &decoder.data);
        if (result < 0 && result != DAV1D_ERR(EAGAIN)) {
            Refuse("dav1d refused the data (" + std::to_string(result) + ")");
        }
        result = dav1d_get_picture(decoder.context, &decoder.picture);
        if (result == 0) {
            decoder.hasPicture = true;
        } else if (result != DAV1D_ERR(EAGAIN)) {
            Refuse("dav1d failed to decode (" + std::to_string(result) + ")");
        }
    } while (!decoder.hasPicture && decoder.data.sz > 0);
    // All data is in but no picture has come out yet, so the decoder is drained. EAGAIN now means
    // that it needs more data, and there is none.
    while (!decoder.hasPicture) {
        result = dav1d_get_picture(decoder.context, &decoder.picture);
        if (result == 0) {
            decoder.hasPicture = true;
        } else if (result == DAV1D_ERR(EAGAIN)) {
            Refuse("no picture in the payload");
        } else {
            Refuse("dav1d failed to decode (" + std::to_string(result) + ")");
        }
    }

    const Dav1dPicture& picture = decoder.picture;
    // CopyPlane takes one byte per sample, while dav1d stores deeper pictures in two.
    if (picture.p.bpc != 8) {
        Refuse(std::to_string(picture.p.bpc) + "-bit pictures are not supported");
    }
    // The frame size limit bounds only the number of pixels: 200 x 50 passes it in a container of
    // 100 x 100 and is refused here.
    if (picture.p.w != static_cast<int>(width) || picture.p.h != static_cast<int>(height)) {
        Refuse("picture of " + std::to_string(picture.p.w) + " x " + std::to_string(picture.p.h) +
               " in a container of " + std::to_string(width) + " x " + std::to_string(height));
    }
    // Everything needed is copied out, because the picture and its sequence header are released
    // when decoder goes out of scope.
    auto planes = std::make_unique<Av1Planes>();
    planes->width = picture.p.w;
    planes->height = picture.p.h;
    planes->layout = picture.p.layout;
    planes->primaries = picture.seq_hdr->pri;
    planes->transfer = picture.seq_hdr->trc;
    planes->matrix = picture.seq_hdr->mtrx;
    planes->chromaPosition = picture.seq_hdr->chr;
    planes->fullRange = picture.seq_hdr->color_range != 0 ? 1 : 0;
    CopyPlane(planes->y, picture.data[0], picture.stride[0], planes->width, planes->height);
    if (picture.p.layout != DAV1D_PIXEL_LAYOUT_I400) {
        // Halves are rounded up, so a width of 5 has 3 chroma columns. 4:2:2 halves the width
        // alone, 4:2:0 both sides, and 4:4:4 neither.
        planes->chromaWidth =
            picture.p.layout == DAV1D_PIXEL_LAYOUT_I444 ? planes->width : (planes->width + 1) / 2;
        planes->chromaHeight =
            picture.p.layout == DAV1D_PIXEL_LAYOUT_I420 ? (planes->height + 1) / 2 : planes->height;
        // dav1d gives both chroma planes one common stride, so stride[1] serves u and v alike.
        CopyPlane(planes->u, picture.data[1], picture.stride[1], planes->chromaWidth, planes->chromaHeight);
        CopyPlane(planes->v, picture.data[2], picture.stride[1], planes->chromaWidth, planes->chromaHeight);
    }
    return planes;
}

} // namespace Corvik::Native
