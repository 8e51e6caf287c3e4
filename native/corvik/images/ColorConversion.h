// Turning decoded planes into RGBA32 and full-range luma rows.
#pragma once

#include "native/corvik/images/Av1Planes.h"

#include <cstdint>

namespace Corvik::Native {

// Writes width x height RGBA pixels of colour, rows packed, top row first unless upsideDown;
// alpha from the luma of alpha (same size), or 255 without it. The matrix, range and chroma
// position come from colour. Fails (CORVIK_E_IMAGE) before writing anything for a matrix it
// does not know, or the identity matrix without 4:4:4.
void WriteRgba(const Av1Planes& colour, const Av1Planes* alpha, uint8_t* out, bool upsideDown);

// Writes the luma of planes as full-range values to out + y x lineStride + x x pixelStride.
void WriteLuma(const Av1Planes& planes, uint8_t* out, int64_t lineStride, int64_t pixelStride,
               bool upsideDown);

} // namespace Corvik::Native
