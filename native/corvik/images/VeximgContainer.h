// Reading the Veximg container: the header checked against the bytes, and where the two payloads lie.
#pragma once

#include "native/corvik/api/CorvikImage.h"

#include <cstdint>

namespace Corvik::Native {

// Where the parts of a checked container lie.
struct VeximgLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t colourOffset = 0;
    uint64_t colourSize = 0;
    uint64_t alphaOffset = 0;
    // 0 without transparency.
    uint64_t alphaSize = 0;
};

// Checks a container of size bytes before anything of it is used: the magic, version and flags,
// the picture size against the limits (CORVIK_E_LIMIT_EXCEEDED), and the payload sizes against
// the bytes there are. Every other fault is CORVIK_E_IMAGE.
VeximgLayout ReadVeximgLayout(const uint8_t* data, uint64_t size);

} // namespace Corvik::Native
