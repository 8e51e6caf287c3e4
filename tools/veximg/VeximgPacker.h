// Tools::Veximg: packing RGBA pictures into Veximg containers with libaom, and unpacking them.
#pragma once

#include "engine/render/PixelImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::Veximg {

// A picture that cannot be packed, or a container that cannot be unpacked.
class VeximgToolException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a picture is packed.
struct PackOptions {
    // Colour quality 0 (smallest) to 100 (finest), mapped linearly onto libaom's quantiser scale.
    int quality = 80;
    // Colour stored exactly: RGB planes (identity matrix) at full chroma resolution.
    bool lossless = false;
    // Full chroma resolution (4:4:4) instead of half in both directions (4:2:0).
    bool yuv444 = false;
    // Transparency quality 0 to 100; none means exact (the default).
    std::optional<int> alphaQuality;
    // Whether to store transparency: none means only when some pixel is not opaque.
    std::optional<bool> withAlpha;
    // BT.709 YCbCr instead of BT.601 (colour and transparency payloads); ignored when lossless.
    bool bt709 = false;
    // Limited (studio) range instead of full range; ignored when lossless.
    bool limitedRange = false;
    // libaom speed preset 0 (slowest, smallest) to 9.
    int speed = 6;
};

// The container of an RGBA picture (rows bottom-up, as PixelImage keeps them). Colour is BT.601
// YCbCr in full range (unless options say BT.709 or limited range) with sRGB primaries and transfer, chroma
// box-filtered (centred), or RGB when lossless. Throws VeximgToolException for an empty picture, one above
// the container's limits, options out of range, or an encoder failure.
std::vector<std::uint8_t> Pack(const Engine::PixelImage& image, const PackOptions& options = {});

// The picture in a container, decoded by libCorvik. Throws VeximgToolException with libCorvik's
// status and reason.
Engine::PixelImage Unpack(std::span<const std::uint8_t> container);

// What a container says about itself, for the tool's "info" command.
struct ContainerInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t colourBytes = 0;
    std::uint64_t alphaBytes = 0;
    std::int64_t pixelLayout = 0;
    std::int64_t matrix = 0;
    std::uint8_t fullRange = 0;
};
ContainerInfo Inspect(std::span<const std::uint8_t> container);

// Peak signal-to-noise ratio of b against a over the R, G and B channels, in dB (infinity when
// equal); the pictures must have the same size.
double ColourPsnr(const Engine::PixelImage& a, const Engine::PixelImage& b);

} // namespace Tools::Veximg
