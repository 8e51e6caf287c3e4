// Corvik::Util::Bitflip: byte-order reversal of unsigned integers.
#pragma once

#include <cstdint>

namespace Corvik::Util {

// Reverses the byte order of 16-, 32- and 64-bit unsigned values.
struct Bitflip {
    static constexpr std::uint16_t FlipBytes(std::uint16_t x) {
        return static_cast<std::uint16_t>(x << 8 | x >> 8);
    }
    static constexpr std::uint32_t FlipBytes(std::uint32_t x) {
        return (x << 24) | ((x << 8) & 0x00FF0000u) | ((x >> 8) & 0x0000FF00u) | (x >> 24);
    }
    static constexpr std::uint64_t FlipBytes(std::uint64_t x) {
        return static_cast<std::uint64_t>(FlipBytes(static_cast<std::uint32_t>(x))) << 32 |
               FlipBytes(static_cast<std::uint32_t>(x >> 32));
    }
};

} // namespace Corvik::Util
