// Reading the Veximg container.
#include "native/corvik/images/VeximgContainer.h"

#include "native/corvik/core/Boundary.h"

#include <cstring>
#include <string>

namespace Corvik::Native {

namespace {

// Each byte is widened to unsigned 32 bits before its shift, so a high p[3] never reaches the sign
// bit of an int. The result is little-endian on any host: 2C 01 00 00 reads as 300.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Read64(const uint8_t* p) {
    return static_cast<uint64_t>(Read32(p)) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

// With the constant below, this bounds the picture by its colour payload: 100 bytes allow 100 x
// 65536 + 1048576 = 7602176 pixels, so 2048 x 2048 passes and 4096 x 2048 (8388608) is refused.
constexpr uint64_t kMaxPixelsPerPayloadByte = 65536;
// Added on top of the per-byte share, so a picture of up to 1024 x 1024 passes with any non-empty
// colour payload.
constexpr uint64_t kPixelsAlwaysPlausible = uint64_t{1} << 20;

[[noreturn]] void Refuse(const std::string& why) {
    Fail(CORVIK_E_IMAGE, "not a Veximg container: " + why);
}

} // namespace

VeximgLayout ReadVeximgLayout(const uint8_t* data, uint64_t size) {
    if (data == nullptr && size > 0) {
        Fail(CORVIK_E_INVALID_ARGUMENT, "null container bytes");
    }
    // Must come before the magic and field reads, which go up to byte 39 without looking at size
    // again. It also keeps the later size minus header from wrapping.
    if (size < CORVIK_VEXIMG_HEADER_SIZE) {
        Refuse(std::to_string(size) + " bytes, shorter than the " +
               std::to_string(CORVIK_VEXIMG_HEADER_SIZE) + "-byte header");
    }
    if (std::memcmp(data, CORVIK_VEXIMG_MAGIC, 8) != 0) {
        Refuse("no \"" CORVIK_VEXIMG_MAGIC "\" magic");
    }
    const uint32_t version = Read32(data + 8);
    if (version != CORVIK_VEXIMG_VERSION) {
        Refuse("version " + std::to_string(version) + " is not known");
    }
    const uint32_t flags = Read32(data + 12);
    if ((flags & ~CORVIK_VEXIMG_FLAG_TRANSPARENCY) != 0) {
        Refuse("unknown flags " + std::to_string(flags));
    }
    VeximgLayout layout;
    layout.width = Read32(data + 16);
    layout.height = Read32(data + 20);
    if (layout.width == 0 || layout.height == 0) {
        Refuse("empty picture");
    }
    if (layout.width > CORVIK_VEXIMG_MAX_SIDE || layout.height > CORVIK_VEXIMG_MAX_SIDE ||
        static_cast<uint64_t>(layout.width) * layout.height > CORVIK_VEXIMG_MAX_PIXELS) {
        Fail(CORVIK_E_LIMIT_EXCEEDED, "picture of " + std::to_string(layout.width) + " x " +
                                          std::to_string(layout.height) + " pixels is above the limit");
    }
    layout.colourSize = Read64(data + 24);
    layout.alphaSize = Read64(data + 32);
    if (layout.colourSize == 0) {
        Refuse("no colour payload");
    }
    // Refused both ways: a flag without bytes and bytes without the flag. From here on alphaSize
    // alone tells whether there is transparency, and VeximgImage relies on that.
    if (((flags & CORVIK_VEXIMG_FLAG_TRANSPARENCY) != 0) != (layout.alphaSize != 0)) {
        Refuse("transparency flag and payload size disagree");
    }
    // Compared by what is left, so that no sum can wrap around.
    const uint64_t payloads = size - CORVIK_VEXIMG_HEADER_SIZE;
    // With 100 bytes of payloads, a colour size of 60 leaves 40, so an alpha size of 50 is
    // refused. The subtraction is reached only once the colour part is known to fit.
    if (layout.colourSize > payloads || layout.alphaSize > payloads - layout.colourSize) {
        Refuse("payloads of " + std::to_string(layout.colourSize) + " and " +
               std::to_string(layout.alphaSize) + " bytes do not fit in " + std::to_string(payloads));
    }
    if (layout.colourSize + layout.alphaSize != payloads) {
        Refuse(std::to_string(payloads - layout.colourSize - layout.alphaSize) + " bytes after the payloads");
    }
    // However flat a picture, AV1 spends some bits on each block: a colour payload far too small
    // for the stated size is refused before anything the size of the picture is allocated.
    const uint64_t pixels = static_cast<uint64_t>(layout.width) * layout.height;
    if (pixels > kMaxPixelsPerPayloadByte * layout.colourSize + kPixelsAlwaysPlausible) {
        Refuse("a colour payload of " + std::to_string(layout.colourSize) + " bytes cannot hold " +
               std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels");
    }
    layout.colourOffset = CORVIK_VEXIMG_HEADER_SIZE;
    // The payloads lie back to back, colour first. Without transparency this offset is the end of
    // the container.
    layout.alphaOffset = layout.colourOffset + layout.colourSize;
    return layout;
}

} // namespace Corvik::Native
