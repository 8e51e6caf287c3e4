// Turning decoded planes into RGBA32 and full-range luma rows.
#include "native/corvik/images/ColorConversion.h"

#include <dav1d/headers.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Corvik::Native {

namespace {

// Coefficients carry 16 fraction bits; upsampled chroma carries 4, so products carry 20.
constexpr int kCoefficientBits = 16;
constexpr int kProductBits = kCoefficientBits + 4;
constexpr int32_t kRound = 1 << (kProductBits - 1);
// 255 / 219 with 16 fraction bits: limited-range luma to full range.
constexpr int32_t kLimitedLumaScale = 76309;

inline uint8_t Clamp(int32_t value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

int32_t Fixed(double value) {
    return static_cast<int32_t>(std::lround(value * (1 << kCoefficientBits)));
}

// Spreads one row of chroma samples (2 fraction bits) over luma positions (4 fraction bits):
// centred samples sit between two luma positions (weights 3/4 and 1/4), co-sited ones on the
// even positions (1, or 1/2 and 1/2 between them). Edges repeat the outermost sample.
void UpsampleRow(const int32_t* chroma, int32_t chromaWidth, bool subsampled, bool cosited, int32_t* out,
                 int32_t width) {
    if (!subsampled) {
        for (int32_t x = 0; x < width; ++x) {
            out[x] = chroma[x] * 4;
        }
        return;
    }
    const int32_t last = chromaWidth - 1;
    // The samples at both ends repeat themselves outwards; between them no bound is checked.
    auto pair = [&](int32_t i, int32_t previous, int32_t next) {
        const int32_t here = chroma[i];
        if (cosited) {
            out[2 * i] = here * 4;
            out[2 * i + 1] = (here + chroma[next]) * 2;
        } else {
            out[2 * i] = 3 * here + chroma[previous];
            out[2 * i + 1] = 3 * here + chroma[next];
        }
    };
    for (int32_t i = 1; i < last; ++i) {
        pair(i, i - 1, i + 1);
    }
    if (width == 2 * chromaWidth) {
        pair(0, 0, std::min(1, last));
        if (last > 0) {
            pair(last, last - 1, last);
        }
    } else {
        // An odd width: the last sample covers one luma column.
        if (last > 0) {
            pair(0, 0, 1);
        }
        const int32_t here = chroma[last];
        out[2 * last] = cosited ? here * 4 : 3 * here + chroma[std::max(last - 1, 0)];
    }
}

// The chroma of each luma row, upsampled to full size.
class ChromaRows {
public:
    ChromaRows(const Av1Planes& planes, const std::vector<uint8_t>& plane)
        : planes_(planes), plane_(plane), vertical_(planes.layout == DAV1D_PIXEL_LAYOUT_I420),
          horizontal_(planes.layout == DAV1D_PIXEL_LAYOUT_I420 || planes.layout == DAV1D_PIXEL_LAYOUT_I422),
          // Unknown (what our packer writes for its box-filtered chroma) is centred both ways;
          // "vertical" is co-sited horizontally, "colocated" both ways.
          cositedX_(planes.chromaPosition == DAV1D_CHR_VERTICAL ||
                    planes.chromaPosition == DAV1D_CHR_COLOCATED),
          cositedY_(planes.chromaPosition == DAV1D_CHR_COLOCATED), blended_(planes.chromaWidth),
          row_(planes.width) {}

    // The upsampled chroma of luma row y, with 4 fraction bits.
    const int32_t* Row(int32_t y) {
        const int32_t cw = planes_.chromaWidth;
        auto source = [&](int32_t cy) {
            return plane_.data() + static_cast<size_t>(std::clamp(cy, 0, planes_.chromaHeight - 1)) * cw;
        };
        // Weights (in quarters) of the two chroma rows this luma row lies between.
        int32_t wa = 4;
        int32_t wb = 0;
        const uint8_t* a = source(y);
        const uint8_t* b = a;
        if (vertical_) {
            const int32_t i = y / 2;
            const bool even = y % 2 == 0;
            a = source(i);
            if (cositedY_) {
                b = source(i + 1);
                wa = even ? 4 : 2;
                wb = even ? 0 : 2;
            } else {
                b = source(even ? i - 1 : i + 1);
                wa = 3;
                wb = 1;
            }
        }
        for (int32_t x = 0; x < cw; ++x) {
            blended_[x] = wa * a[x] + wb * b[x];
        }
        UpsampleRow(blended_.data(), cw, horizontal_, cositedX_, row_.data(), planes_.width);
        return row_.data();
    }

private:
    const Av1Planes& planes_;
    const std::vector<uint8_t>& plane_;
    bool vertical_;
    bool horizontal_;
    bool cositedX_;
    bool cositedY_;
    std::vector<int32_t> blended_;
    std::vector<int32_t> row_;
};

// Fixed-point coefficients of one matrix and range.
struct Coefficients {
    enum class Form { Luma, Ycbcr, Identity, YCgCo } form = Form::Ycbcr;
    int32_t yOffset = 0;
    int32_t yScale = 0;
    int32_t cScale = 0;
    int32_t crR = 0, cbG = 0, crG = 0, cbB = 0;
};

Coefficients CoefficientsOf(const Av1Planes& planes) {
    Coefficients k;
    const bool full = planes.fullRange != 0;
    k.yOffset = full ? 0 : 16;
    k.yScale = Fixed(full ? 1.0 : 255.0 / 219.0);
    const double chromaScale = full ? 1.0 : 255.0 / 224.0;
    k.cScale = Fixed(chromaScale);
    if (planes.layout == DAV1D_PIXEL_LAYOUT_I400) {
        k.form = Coefficients::Form::Luma;
        return k;
    }
    double kr = 0;
    double kb = 0;
    switch (planes.matrix) {
    case DAV1D_MC_IDENTITY:
        if (planes.layout != DAV1D_PIXEL_LAYOUT_I444) {
            Fail(CORVIK_E_IMAGE, "AV1 payload: the identity matrix needs 4:4:4 chroma");
        }
        k.form = Coefficients::Form::Identity;
        return k;
    case DAV1D_MC_SMPTE_YCGCO:
        k.form = Coefficients::Form::YCgCo;
        return k;
    case DAV1D_MC_BT709:
        kr = 0.2126, kb = 0.0722;
        break;
    case DAV1D_MC_UNKNOWN:
    case DAV1D_MC_BT470BG:
    case DAV1D_MC_BT601:
        kr = 0.299, kb = 0.114;
        break;
    case DAV1D_MC_FCC:
        kr = 0.30, kb = 0.11;
        break;
    case DAV1D_MC_SMPTE240:
        kr = 0.212, kb = 0.087;
        break;
    case DAV1D_MC_BT2020_NCL:
        kr = 0.2627, kb = 0.0593;
        break;
    default:
        Fail(CORVIK_E_IMAGE,
             "AV1 payload: matrix coefficients " + std::to_string(planes.matrix) + " are not supported");
    }
    const double kg = 1.0 - kr - kb;
    k.crR = Fixed(2.0 * (1.0 - kr) * chromaScale);
    k.cbB = Fixed(2.0 * (1.0 - kb) * chromaScale);
    k.cbG = Fixed(2.0 * kb * (1.0 - kb) / kg * chromaScale);
    k.crG = Fixed(2.0 * kr * (1.0 - kr) / kg * chromaScale);
    return k;
}

// Full-range value of a luma sample.
inline uint8_t FullLuma(uint8_t value, bool fullRange) {
    if (fullRange) {
        return value;
    }
    return Clamp(((static_cast<int32_t>(value) - 16) * kLimitedLumaScale + (1 << 15)) >> 16);
}

// Where the alpha of a row comes from.
enum class AlphaSource { Opaque, Full, Limited };

// One row of RGBA, each pixel stored at once. The luma term is at most 255 x 76309 x 16 and each
// chroma term at most 2048 x 2.1 x 65536 in size, so every sum stays well inside 32 bits.
template <Coefficients::Form F, AlphaSource A>
void ConvertRow(const Coefficients& k, const uint8_t* luma, const int32_t* cb, const int32_t* cr,
                const uint8_t* alpha, uint8_t* out, int32_t width) {
    constexpr int32_t kNeutral = 128 * 16;
    for (int32_t x = 0; x < width; ++x) {
        const int32_t yv = (static_cast<int32_t>(luma[x]) - k.yOffset) * k.yScale * 16 + kRound;
        uint32_t r = 0, g = 0, b = 0;
        if constexpr (F == Coefficients::Form::Luma) {
            r = g = b = Clamp(yv >> kProductBits);
        } else if constexpr (F == Coefficients::Form::Identity) {
            // G in Y, B in U, R in V, all three scaled like luma.
            r = Clamp(((cr[x] - k.yOffset * 16) * k.yScale + kRound) >> kProductBits);
            g = Clamp(yv >> kProductBits);
            b = Clamp(((cb[x] - k.yOffset * 16) * k.yScale + kRound) >> kProductBits);
        } else if constexpr (F == Coefficients::Form::YCgCo) {
            const int32_t cg = (cb[x] - kNeutral) * k.cScale;
            const int32_t co = (cr[x] - kNeutral) * k.cScale;
            r = Clamp((yv - cg + co) >> kProductBits);
            g = Clamp((yv + cg) >> kProductBits);
            b = Clamp((yv - cg - co) >> kProductBits);
        } else {
            const int32_t u = cb[x] - kNeutral;
            const int32_t v = cr[x] - kNeutral;
            r = Clamp((yv + k.crR * v) >> kProductBits);
            g = Clamp((yv - k.cbG * u - k.crG * v) >> kProductBits);
            b = Clamp((yv + k.cbB * u) >> kProductBits);
        }
        uint32_t a = 255;
        if constexpr (A == AlphaSource::Full) {
            a = alpha[x];
        } else if constexpr (A == AlphaSource::Limited) {
            a = FullLuma(alpha[x], false);
        }
        // Bytes R, G, B, A in memory order.
        const uint8_t pixel[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                  static_cast<uint8_t>(a)};
        std::memcpy(out + static_cast<size_t>(x) * 4, pixel, 4);
    }
}

template <Coefficients::Form F>
void ConvertRow(AlphaSource source, const Coefficients& k, const uint8_t* luma, const int32_t* cb,
                const int32_t* cr, const uint8_t* alpha, uint8_t* out, int32_t width) {
    switch (source) {
    case AlphaSource::Opaque:
        return ConvertRow<F, AlphaSource::Opaque>(k, luma, cb, cr, alpha, out, width);
    case AlphaSource::Full:
        return ConvertRow<F, AlphaSource::Full>(k, luma, cb, cr, alpha, out, width);
    case AlphaSource::Limited:
        return ConvertRow<F, AlphaSource::Limited>(k, luma, cb, cr, alpha, out, width);
    }
}

} // namespace

namespace {

// Rows [first, last) of the picture.
void WriteRgbaRows(const Av1Planes& colour, const Av1Planes* alpha, const Coefficients& k, uint8_t* out,
                   bool upsideDown, int32_t first, int32_t last) {
    const int32_t width = colour.width;
    const int32_t height = colour.height;
    const bool hasChroma = colour.layout != DAV1D_PIXEL_LAYOUT_I400;
    std::unique_ptr<ChromaRows> uRows;
    std::unique_ptr<ChromaRows> vRows;
    if (hasChroma) {
        uRows = std::make_unique<ChromaRows>(colour, colour.u);
        vRows = std::make_unique<ChromaRows>(colour, colour.v);
    }
    const AlphaSource source = alpha == nullptr        ? AlphaSource::Opaque
                               : alpha->fullRange != 0 ? AlphaSource::Full
                                                       : AlphaSource::Limited;
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* luma = colour.y.data() + static_cast<size_t>(y) * width;
        const int32_t* cb = hasChroma ? uRows->Row(y) : nullptr;
        const int32_t* cr = hasChroma ? vRows->Row(y) : nullptr;
        const uint8_t* alphaRow =
            alpha != nullptr ? alpha->y.data() + static_cast<size_t>(y) * width : nullptr;
        uint8_t* row = out + static_cast<size_t>(upsideDown ? height - 1 - y : y) * width * 4;
        switch (k.form) {
        case Coefficients::Form::Luma:
            ConvertRow<Coefficients::Form::Luma>(source, k, luma, cb, cr, alphaRow, row, width);
            break;
        case Coefficients::Form::Identity:
            ConvertRow<Coefficients::Form::Identity>(source, k, luma, cb, cr, alphaRow, row, width);
            break;
        case Coefficients::Form::YCgCo:
            ConvertRow<Coefficients::Form::YCgCo>(source, k, luma, cb, cr, alphaRow, row, width);
            break;
        case Coefficients::Form::Ycbcr:
            ConvertRow<Coefficients::Form::Ycbcr>(source, k, luma, cb, cr, alphaRow, row, width);
            break;
        }
    }
}

} // namespace

void WriteRgba(const Av1Planes& colour, const Av1Planes* alpha, uint8_t* out, bool upsideDown) {
    const Coefficients k = CoefficientsOf(colour);
    // Large pictures (backgrounds, illustrations) are converted in bands on a few threads, as
    // dav1d decodes them; rows do not depend on each other.
    const int64_t pixels = static_cast<int64_t>(colour.width) * colour.height;
    const int32_t bands = pixels >= 1024 * 1024
                              ? static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))
                              : 1;
    const int32_t rowsPerBand = (colour.height + bands - 1) / bands;
    std::vector<std::thread> workers;
    std::exception_ptr failure;
    std::mutex failureLock;
    for (int32_t band = 1; band < bands; ++band) {
        const int32_t first = band * rowsPerBand;
        const int32_t last = std::min(colour.height, first + rowsPerBand);
        if (first >= last) {
            break;
        }
        try {
            workers.emplace_back([&, first, last] {
                try {
                    WriteRgbaRows(colour, alpha, k, out, upsideDown, first, last);
                } catch (...) {
                    std::lock_guard lock(failureLock);
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: this thread does the band itself.
            WriteRgbaRows(colour, alpha, k, out, upsideDown, first, last);
        }
    }
    try {
        WriteRgbaRows(colour, alpha, k, out, upsideDown, 0, std::min(colour.height, rowsPerBand));
    } catch (...) {
        std::lock_guard lock(failureLock);
        failure = std::current_exception();
    }
    for (auto& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void WriteLuma(const Av1Planes& planes, uint8_t* out, int64_t lineStride, int64_t pixelStride,
               bool upsideDown) {
    const bool full = planes.fullRange != 0;
    for (int32_t y = 0; y < planes.height; ++y) {
        const uint8_t* luma = planes.y.data() + static_cast<size_t>(y) * planes.width;
        uint8_t* row = out + (upsideDown ? planes.height - 1 - y : y) * lineStride;
        for (int32_t x = 0; x < planes.width; ++x) {
            row[x * pixelStride] = FullLuma(luma[x], full);
        }
    }
}

} // namespace Corvik::Native
