// One AV1 payload decoded by dav1d into packed 8-bit planes with its colour description.
#pragma once

#include "native/corvik/api/CorvikImage.h"
#include "native/corvik/core/Boundary.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Corvik::Native {

inline constexpr Kind kAv1DecoderKind = Kind::Av1Decoder;

// A decoded picture; handed out as the borrowed decoder handle of its image.
class Av1Planes : public Object {
public:
    static constexpr Kind kKind = kAv1DecoderKind;
    Av1Planes() : Object(kKind) {}

    int32_t width = 0;
    int32_t height = 0;
    // The AV1 codes as dav1d reports them.
    int64_t layout = 0;
    int64_t primaries = 2;
    int64_t transfer = 2;
    int64_t matrix = 2;
    int64_t chromaPosition = 0;
    uint8_t fullRange = 0;
    // Chroma plane size (0 for I400).
    int32_t chromaWidth = 0;
    int32_t chromaHeight = 0;
    // Rows packed: y is width x height, u and v chromaWidth x chromaHeight.
    std::vector<uint8_t> y;
    std::vector<uint8_t> u;
    std::vector<uint8_t> v;
};

// Decodes a payload that must hold one 8-bit picture of exactly width x height; anything else
// fails with CORVIK_E_IMAGE.
std::unique_ptr<Av1Planes> DecodeAv1(std::span<const uint8_t> payload, uint32_t width, uint32_t height);

} // namespace Corvik::Native
