// Packing RGBA pictures into Veximg containers with libaom, and unpacking them through libCorvik.
#include "tools/veximg/VeximgPacker.h"

#include "native/corvik/Corvik.h"
#include "native/corvik/api/CorvikImage.h"

#include <aom/aom_encoder.h>
#include <aom/aomcx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <thread>

namespace Tools::Veximg {

namespace {

// One picture's planes for the encoder, top row first.
struct Planes {
    aom_img_fmt_t format = AOM_IMG_FMT_I420;
    int width = 0;
    int height = 0;
    // The chroma sides are rounded up for 4:2:0, so an odd edge still gets a sample: a width of 5
    // gives 3 chroma columns, the last of which stands for a single pixel column. For 4:4:4 they
    // equal the luma sides.
    int chromaWidth = 0;
    int chromaHeight = 0;
    // One byte per sample and no padding between rows, so a row starts at row * width (chromaWidth
    // for u and v). Encode relies on this when it copies the planes.
    std::vector<std::uint8_t> y, u, v;
};

// Rounds to nearest, then clamps. The clamp is needed because full-range chroma can overshoot:
// pure blue in BT.601 has luma 29.07 and a Cb of 128 + 225.93 * 0.5 / 0.886 = 255.5, which may
// round to 256.
std::uint8_t ToByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Pixel (x, row) counted from the top.
Engine::Color32 TopDown(const Engine::PixelImage& image, int x, int row) {
    // PixelImage stores rows bottom-up while the encoder wants the top row first: with a height of
    // 4, row 0 reads stored row 3.
    return image.At(x, image.height - 1 - row);
}

// Works in two passes: the first fills luma and keeps chroma as doubles at full resolution, the
// second averages chroma down to the plane's size and rounds it once. Alpha is not consulted, so
// the colour of transparent pixels is stored as well and counts in the chroma means.
Planes ColourPlanes(const Engine::PixelImage& image, bool lossless, bool yuv444, bool bt709, bool limited) {
    Planes p;
    p.width = image.width;
    p.height = image.height;
    // Lossless forces 4:4:4 even when yuv444 is off, since averaging the B and R planes would lose
    // their exact values.
    const bool full = lossless || yuv444;
    p.format = full ? AOM_IMG_FMT_I444 : AOM_IMG_FMT_I420;
    p.chromaWidth = full ? p.width : (p.width + 1) / 2;
    p.chromaHeight = full ? p.height : (p.height + 1) / 2;
    p.y.resize(static_cast<std::size_t>(p.width) * p.height);
    p.u.resize(static_cast<std::size_t>(p.chromaWidth) * p.chromaHeight);
    p.v.resize(p.u.size());
    // BT.601 (or BT.709) in full (or limited) range.
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
    // Limited range maps luma 0..255 onto 16..235 and chroma onto 16..240 around 128. White, for
    // example, becomes 16 + 255 * 219 / 255 = 235.
    const double lumaScale = limited ? 219.0 / 255.0 : 1.0, lumaOffset = limited ? 16.0 : 0.0;
    const double chromaScale = limited ? 224.0 / 255.0 : 1.0;
    std::vector<double> cb(p.y.size()), cr(p.y.size());
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            const auto c = TopDown(image, x, row);
            const std::size_t i = static_cast<std::size_t>(row) * p.width + x;
            if (lossless) {
                // Identity matrix: G in Y, B in U, R in V.
                p.y[i] = c.g;
                cb[i] = c.b;
                cr[i] = c.r;
                // Skips the YCbCr conversion. The second pass then averages one whole number per
                // sample, so ToByte returns the original byte.
                continue;
            }
            const double luma = kr * c.r + kg * c.g + kb * c.b;
            p.y[i] = ToByte(lumaOffset + luma * lumaScale);
            // Dividing by 1 - kb (1 - kr for Cr) scales the largest possible difference from luma
            // to half the range, so Cb and Cr span about 128 +/- 127.5 before the limited-range
            // scale.
            cb[i] = 128.0 + chromaScale * (c.b - luma) * 0.5 / (1.0 - kb);
            cr[i] = 128.0 + chromaScale * (c.r - luma) * 0.5 / (1.0 - kr);
        }
    }
    const int step = full ? 1 : 2;
    for (int cy = 0; cy < p.chromaHeight; ++cy) {
        for (int cx = 0; cx < p.chromaWidth; ++cx) {
            // The mean of the (up to) step x step pixels this sample stands for: a centred sample.
            double sumB = 0, sumR = 0;
            int count = 0;
            for (int dy = 0; dy < step; ++dy) {
                for (int dx = 0; dx < step; ++dx) {
                    const int x = cx * step + dx, row = cy * step + dy;
                    // An odd width or height leaves the last block partly outside the picture.
                    // Those positions are skipped, and count is at least 1 because the block's
                    // first pixel is always inside, so the division below is defined.
                    if (x < p.width && row < p.height) {
                        const std::size_t i = static_cast<std::size_t>(row) * p.width + x;
                        sumB += cb[i];
                        sumR += cr[i];
                        ++count;
                    }
                }
            }
            const std::size_t j = static_cast<std::size_t>(cy) * p.chromaWidth + cx;
            p.u[j] = ToByte(sumB / count);
            p.v[j] = ToByte(sumR / count);
        }
    }
    return p;
}

// Alpha travels as the luma of its own stream, copied without any range scaling. That is why Pack
// encodes it with limited left false.
Planes AlphaPlanes(const Engine::PixelImage& image) {
    Planes p;
    p.width = image.width;
    p.height = image.height;
    p.format = AOM_IMG_FMT_I420;
    p.chromaWidth = (p.width + 1) / 2;
    p.chromaHeight = (p.height + 1) / 2;
    p.y.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int row = 0; row < p.height; ++row) {
        for (int x = 0; x < p.width; ++x) {
            p.y[static_cast<std::size_t>(row) * p.width + x] = TopDown(image, x, row).a;
        }
    }
    // A monochrome stream ignores the chroma planes; they are filled to be defined.
    p.u.assign(static_cast<std::size_t>(p.chromaWidth) * p.chromaHeight, 128);
    p.v = p.u;
    return p;
}

// Closes the encoder and frees the picture whatever happens.
struct Encoder {
    aom_codec_ctx_t context{};
    // Set once aom_codec_enc_init has succeeded, so the destructor destroys a context only if it
    // was really initialised.
    bool open = false;
    aom_image_t* image = nullptr;
    ~Encoder() {
        if (image != nullptr) {
            aom_img_free(image);
        }
        if (open) {
            aom_codec_destroy(&context);
        }
    }
    // Valid only after the context is initialised. A refused setting becomes an exception, so a
    // picture is not encoded with some of its settings missing.
    void Control(int id, int value) {
        if (aom_codec_control(&context, id, value) != AOM_CODEC_OK) {
            throw VeximgToolException("libaom refused setting " + std::to_string(id) + ": " +
                                      aom_codec_error_detail(&context));
        }
    }
};

// log2 of the tile count along a side: tiles let dav1d decode large pictures on several threads.
int TileLog2(int side) {
    // The result is an exponent: a side of 2048 or more gives 2 (four tiles), 1024 to 2047 gives 1
    // (two tiles), and anything smaller stays in one tile.
    return side >= 2048 ? 2 : side >= 1024 ? 1 : 0;
}

// Turns one set of planes into the bytes of an AV1 stream holding a single picture. The identity,
// bt709 and limited flags convert nothing here; they only label the stream, so they must match
// what ColourPlanes was given or a decoder will show wrong colours. quality is ignored when
// lossless is set.
std::vector<std::uint8_t> Encode(const Planes& planes, bool monochrome, bool lossless, int quality, int speed,
                                 bool identity, bool bt709 = false, bool limited = false) {
    aom_codec_iface_t* iface = aom_codec_av1_cx();
    aom_codec_enc_cfg_t cfg;
    if (aom_codec_enc_config_default(iface, &cfg, AOM_USAGE_ALL_INTRA) != AOM_CODEC_OK) {
        throw VeximgToolException("libaom has no still-picture configuration");
    }
    cfg.g_w = static_cast<unsigned>(planes.width);
    cfg.g_h = static_cast<unsigned>(planes.height);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread and caps large machines at eight.
    cfg.g_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // One frame is all the encoder will get, which lets libaom treat the stream as a still
    // picture.
    cfg.g_limit = 1;
    cfg.g_bit_depth = AOM_BITS_8;
    cfg.g_input_bit_depth = 8;
    // AV1 needs profile 1 for 8-bit 4:4:4; profile 0 covers 4:2:0 and monochrome. The alpha planes
    // are I420, so they get profile 0.
    cfg.g_profile = planes.format == AOM_IMG_FMT_I444 ? 1 : 0;
    cfg.monochrome = monochrome ? 1 : 0;
    // Constant-quality mode: the CQ level set below steers the result, and the limits 0 and 63
    // leave the whole quantiser scale open to it.
    cfg.rc_end_usage = AOM_Q;
    cfg.rc_min_quantizer = 0;
    cfg.rc_max_quantizer = 63;

    Encoder encoder;
    if (aom_codec_enc_init(&encoder.context, iface, &cfg, 0) != AOM_CODEC_OK) {
        throw VeximgToolException(std::string("libaom cannot start: ") + aom_codec_error(&encoder.context));
    }
    // Must come before the first Control call, which can throw; from here on the destructor has a
    // context to destroy.
    encoder.open = true;
    encoder.Control(AOME_SET_CPUUSED, speed);
    if (lossless) {
        encoder.Control(AV1E_SET_LOSSLESS, 1);
    } else {
        // Quality runs opposite to the quantiser: 100 gives 0, 80 gives 20 * 63 / 100 = 12.6,
        // rounded to 13, and 0 gives 63. Dividing by 100.0 keeps the fraction for the rounding.
        encoder.Control(AOME_SET_CQ_LEVEL, static_cast<int>(std::lround((100 - quality) * 63 / 100.0)));
    }
    encoder.Control(AV1E_SET_COLOR_PRIMARIES, AOM_CICP_CP_BT_709);
    encoder.Control(AV1E_SET_TRANSFER_CHARACTERISTICS, AOM_CICP_TC_SRGB);
    // AV1 allows the identity matrix only with 4:4:4 planes, which ColourPlanes guarantees for
    // lossless colour.
    encoder.Control(AV1E_SET_MATRIX_COEFFICIENTS, identity ? AOM_CICP_MC_IDENTITY
                                                  : bt709  ? AOM_CICP_MC_BT_709
                                                           : AOM_CICP_MC_BT_601);
    encoder.Control(AV1E_SET_COLOR_RANGE, limited ? AOM_CR_STUDIO_RANGE : AOM_CR_FULL_RANGE);
    // The chroma samples are centred in their blocks, a position AV1 has no value for, so it is
    // left unspecified.
    encoder.Control(AV1E_SET_CHROMA_SAMPLE_POSITION, AOM_CSP_UNKNOWN);
    encoder.Control(AV1E_SET_ROW_MT, 1);
    encoder.Control(AV1E_SET_TILE_COLUMNS, TileLog2(planes.width));
    encoder.Control(AV1E_SET_TILE_ROWS, TileLog2(planes.height));

    encoder.image = aom_img_alloc(nullptr, planes.format, cfg.g_w, cfg.g_h, 16);
    if (encoder.image == nullptr) {
        throw VeximgToolException("out of memory for the encoder's picture");
    }
    // Copies row by row because libaom's stride may be wider than the picture, while the source
    // rows are packed tightly.
    auto copy = [](const std::vector<std::uint8_t>& from, int width, int height, unsigned char* to,
                   int stride) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(to + static_cast<std::ptrdiff_t>(row) * stride,
                        from.data() + static_cast<std::size_t>(row) * width, width);
        }
    };
    copy(planes.y, planes.width, planes.height, encoder.image->planes[AOM_PLANE_Y],
         encoder.image->stride[AOM_PLANE_Y]);
    copy(planes.u, planes.chromaWidth, planes.chromaHeight, encoder.image->planes[AOM_PLANE_U],
         encoder.image->stride[AOM_PLANE_U]);
    copy(planes.v, planes.chromaWidth, planes.chromaHeight, encoder.image->planes[AOM_PLANE_V],
         encoder.image->stride[AOM_PLANE_V]);

    std::vector<std::uint8_t> out;
    // Appends the frame data the encoder has ready. It has to run after each aom_codec_encode
    // call, because the packets belong to the encoder and stay valid only until the next call; the
    // iterator starts from null each time.
    auto collect = [&] {
        aom_codec_iter_t iter = nullptr;
        while (const aom_codec_cx_pkt_t* packet = aom_codec_get_cx_data(&encoder.context, &iter)) {
            if (packet->kind == AOM_CODEC_CX_FRAME_PKT) {
                const auto* bytes = static_cast<const std::uint8_t*>(packet->data.frame.buf);
                out.insert(out.end(), bytes, bytes + packet->data.frame.sz);
            }
        }
    };
    if (aom_codec_encode(&encoder.context, encoder.image, 0, 1, 0) != AOM_CODEC_OK) {
        throw VeximgToolException(std::string("libaom failed: ") + aom_codec_error_detail(&encoder.context));
    }
    collect();
    // A null picture tells libaom that no more input follows, so it hands out whatever it still
    // holds. The frame may arrive before or after this flush, hence the two collect calls.
    if (aom_codec_encode(&encoder.context, nullptr, 0, 0, 0) != AOM_CODEC_OK) {
        throw VeximgToolException(std::string("libaom failed to finish: ") +
                                  aom_codec_error_detail(&encoder.context));
    }
    collect();
    if (out.empty()) {
        throw VeximgToolException("libaom produced no frame");
    }
    return out;
}

// Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    // The low half goes first, so the eight bytes together are little-endian too.
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

void CheckQuality(int quality, const char* what) {
    if (quality < 0 || quality > 100) {
        throw VeximgToolException(std::string(what) + " " + std::to_string(quality) +
                                  " is not within 0 to 100");
    }
}

// libCorvik's status as an exception with its reason.
void Check(std::int64_t status, const char* what) {
    // Zero and positive statuses count as success; only negative ones throw.
    if (status >= 0) {
        return;
    }
    // Zero-filled, so the message below still ends properly if no reason is written.
    char reason[512] = {};
    std::uint64_t needed = 0;
    CorvikGetLastError(reason, sizeof reason, &needed);
    throw VeximgToolException(std::string(what) + " failed (status " + std::to_string(status) +
                              "): " + reason);
}

// A native image destroyed when dropped.
struct NativeImage {
    CorvikHandle handle = nullptr;
    explicit NativeImage(std::span<const std::uint8_t> container) {
        Check(CorvikImageVeximgCreate(&handle, container.data(), container.size()), "reading the container");
    }
    ~NativeImage() { CorvikImageVeximgDestroy(&handle); }
};

} // namespace

// Checks the picture and the options before the costly encoding, then encodes colour and, if
// wanted, transparency as two independent AV1 streams and joins them behind a header.
std::vector<std::uint8_t> Pack(const Engine::PixelImage& image, const PackOptions& options) {
    if (image.Empty()) {
        throw VeximgToolException("the picture is empty");
    }
    // The pixel count is computed in 64 bits, since the product of two int sides can overflow:
    // 65536 x 65536 is already 2^32.
    if (static_cast<unsigned>(image.width) > CORVIK_VEXIMG_MAX_SIDE ||
        static_cast<unsigned>(image.height) > CORVIK_VEXIMG_MAX_SIDE ||
        static_cast<std::uint64_t>(image.width) * image.height > CORVIK_VEXIMG_MAX_PIXELS) {
        throw VeximgToolException("the picture of " + std::to_string(image.width) + " x " +
                                  std::to_string(image.height) + " is above the container's limits");
    }
    CheckQuality(options.quality, "quality");
    if (options.alphaQuality) {
        CheckQuality(*options.alphaQuality, "alpha quality");
    }
    if (options.speed < 0 || options.speed > 9) {
        throw VeximgToolException("speed " + std::to_string(options.speed) + " is not within 0 to 9");
    }
    const bool translucent = std::any_of(image.pixels.begin(), image.pixels.end(),
                                         [](const Engine::Color32& c) { return c.a != 255; });
    // An explicit choice wins over the scan: true stores a transparency stream even for an opaque
    // picture, false drops the alpha values.
    const bool withAlpha = options.withAlpha.value_or(translucent);

    // Lossless planes hold plain RGB in full range, so both options are switched off before they
    // reach ColourPlanes and Encode, which must agree.
    const bool bt709 = options.bt709 && !options.lossless,
               limited = options.limitedRange && !options.lossless;
    const auto colour =
        Encode(ColourPlanes(image, options.lossless, options.yuv444, bt709, limited), false, options.lossless,
               options.quality, options.speed, options.lossless, bt709, limited);
    std::vector<std::uint8_t> alpha;
    if (withAlpha) {
        // No alpha quality means a lossless stream; the 100 is then just a filler that Encode does
        // not read.
        alpha = Encode(AlphaPlanes(image), true, !options.alphaQuality, options.alphaQuality.value_or(100),
                       options.speed, false, bt709);
    }

    const std::string_view magic = CORVIK_VEXIMG_MAGIC;
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    // After the magic come 32 bytes: version, flags, width and height in four bytes each, then the
    // two payload sizes in eight each. The payloads follow without padding, colour first; without
    // transparency the second size is 0.
    Put32(out, CORVIK_VEXIMG_VERSION);
    Put32(out, withAlpha ? CORVIK_VEXIMG_FLAG_TRANSPARENCY : 0u);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put64(out, colour.size());
    Put64(out, alpha.size());
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), alpha.begin(), alpha.end());
    return out;
}

Engine::PixelImage Unpack(std::span<const std::uint8_t> container) {
    NativeImage native(container);
    std::uint32_t width = 0, height = 0;
    Check(CorvikImageVeximgGetWidth(native.handle, &width), "reading the width");
    Check(CorvikImageVeximgGetHeight(native.handle, &height), "reading the height");
    // The payloads decode, and are checked against the stated size, before the picture's memory is taken.
    std::uint64_t alphaBytes = 0;
    CorvikHandle decoder = nullptr;
    Check(CorvikImageVeximgEnsureRGBDecodedCreated(native.handle, &decoder), "decoding the colour");
    Check(CorvikImageVeximgGetTransparencyPayloadSize(native.handle, &alphaBytes), "reading the alpha size");
    if (alphaBytes != 0)
        Check(CorvikImageVeximgEnsureAlphaDecodedCreated(native.handle, &decoder), "decoding the transparency");
    Engine::PixelImage image(static_cast<int>(width), static_cast<int>(height));
    // The pixel array is handed over as raw bytes, four per pixel, so a Color32 of another size
    // would break both the cast and the buffer size.
    static_assert(sizeof(Engine::Color32) == 4);
    // PixelImage keeps rows bottom-up.
    Check(CorvikImageVeximgDecodeToRGBA32(native.handle, reinterpret_cast<std::uint8_t*>(image.pixels.data()),
                                          image.pixels.size() * 4, 1),
          "decoding");
    return image;
}

// Sizes come from the container, but layout, matrix and range come from the colour stream's
// decoder, so a colour payload that does not decode makes this throw. The transparency payload is
// only measured.
ContainerInfo Inspect(std::span<const std::uint8_t> container) {
    NativeImage native(container);
    ContainerInfo info;
    Check(CorvikImageVeximgGetWidth(native.handle, &info.width), "reading the width");
    Check(CorvikImageVeximgGetHeight(native.handle, &info.height), "reading the height");
    Check(CorvikImageVeximgGetRgbPayloadSize(native.handle, &info.colourBytes), "reading the colour size");
    Check(CorvikImageVeximgGetTransparencyPayloadSize(native.handle, &info.alphaBytes),
          "reading the alpha size");
    CorvikHandle decoder = nullptr;
    Check(CorvikImageVeximgEnsureRGBDecodedCreated(native.handle, &decoder), "decoding the colour");
    Check(CorvikImageAV1DecoderGetPixelLayout(decoder, &info.pixelLayout), "reading the layout");
    Check(CorvikImageAV1DecoderGetMtrx(decoder, &info.matrix), "reading the matrix");
    Check(CorvikImageAV1DecoderGetColorRange(decoder, &info.fullRange), "reading the range");
    return info;
}

double ColourPsnr(const Engine::PixelImage& a, const Engine::PixelImage& b) {
    if (a.width != b.width || a.height != b.height) {
        throw VeximgToolException("pictures of different sizes");
    }
    double squares = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const auto p = a.pixels[i], q = b.pixels[i];
        for (const double d : {double(p.r) - q.r, double(p.g) - q.g, double(p.b) - q.b}) {
            squares += d * d;
        }
    }
    // Returns before the divisions below, which equal pictures would turn into a division by zero;
    // two pictures without pixels also end here.
    if (squares == 0) {
        return std::numeric_limits<double>::infinity();
    }
    const double mse = squares / (a.pixels.size() * 3.0);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace Tools::Veximg
