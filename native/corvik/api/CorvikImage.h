// libCorvik entry points of Veximg images: the container, its AV1 payloads, RGBA32 and plane access.
#pragma once

#include "native/corvik/api/CorvikBase.h"

// Bytes that are not a valid Veximg container (bad magic, version or flags, sizes that do not
// add up, a payload of another size than the container states) or an AV1 payload that dav1d
// cannot decode into one 8-bit picture.
// Container layout (all numbers little-endian; see docs/formats/veximg.md):
//   0  8  magic "Veximg00"
//   8  4  version, 1
//  12  4  flags: bit 0 set when a transparency payload follows; other bits 0
//  16  4  width in pixels, 1 to CORVIK_VEXIMG_MAX_SIDE
//  20  4  height in pixels, 1 to CORVIK_VEXIMG_MAX_SIDE
//  24  8  colour payload size c, at least 1
//  32  8  transparency payload size a, 0 exactly when flag bit 0 is clear
//  40  c  colour payload: an AV1 OBU stream of one frame, width x height
//  40+c a transparency payload: an AV1 OBU stream of one frame, width x height; its luma is alpha
// The container is exactly 40 + c + a bytes long.
#define CORVIK_VEXIMG_MAGIC "Veximg00"
#define CORVIK_VEXIMG_VERSION 1
#define CORVIK_VEXIMG_HEADER_SIZE 40
#define CORVIK_VEXIMG_FLAG_TRANSPARENCY 1u
#define CORVIK_VEXIMG_MAX_SIDE 16384u
// Larger pictures are refused with CORVIK_E_LIMIT_EXCEEDED (8192 x 8192). A header stating more
// pixels than 65536 per colour payload byte plus 2^20 (more than any AV1 picture packs) is
// malformed (CORVIK_E_IMAGE), so that no allocation follows such a claim.
#define CORVIK_VEXIMG_MAX_PIXELS (8192u * 8192u)

// Reads the header of a container of size bytes and keeps a copy of the bytes; the payloads are
// decoded on first need. CORVIK_E_IMAGE for a malformed container, CORVIK_E_LIMIT_EXCEEDED for a
// picture above the limits.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgCreate(CorvikHandle* slot, const uint8_t* data,
                                                           uint64_t size);
// Destroys the image with its decoders and their planes.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgDestroy(CorvikHandle* slot);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgGetWidth(CorvikHandle image, uint32_t* width);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgGetHeight(CorvikHandle image, uint32_t* height);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgGetRgbPayloadSize(CorvikHandle image, uint64_t* size);
// 0 for an image without transparency.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgGetTransparencyPayloadSize(CorvikHandle image,
                                                                               uint64_t* size);
// Decodes both payloads (once) and writes width x height RGBA pixels, 4 bytes each, rows packed,
// top row first, or bottom row first when upsideDown is non-zero; alpha 255 without a
// transparency payload. CORVIK_E_BUFFER_TOO_SMALL when outputSize is below width x height x 4;
// on any failure nothing is written.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgDecodeToRGBA32(CorvikHandle image, uint8_t* output,
                                                                   uint64_t outputSize, int32_t upsideDown);
// The decoder of the colour payload, decoding it on the first call (also when several threads
// ask at once). The decoder is borrowed: it belongs to the image and goes with it.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgEnsureRGBDecodedCreated(CorvikHandle image,
                                                                            CorvikHandle* decoder);
// The same for the transparency payload; CORVIK_E_NOT_FOUND for an image without one.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageVeximgEnsureAlphaDecodedCreated(CorvikHandle image,
                                                                              CorvikHandle* decoder);

// A decoded payload: its size, the colour description dav1d reports (the AV1 codes: matrix
// coefficients, colour primaries, transfer characteristics, chroma sample position, pixel layout
// 0 I400, 1 I420, 2 I422, 3 I444; colour range 0 limited, 1 full) and its 8-bit planes.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetWidth(CorvikHandle decoder, int32_t* width);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetHeight(CorvikHandle decoder, int32_t* height);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetMtrx(CorvikHandle decoder, int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetPri(CorvikHandle decoder, int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetTrc(CorvikHandle decoder, int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetChr(CorvikHandle decoder, int64_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetColorRange(CorvikHandle decoder, uint8_t* value);
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetPixelLayout(CorvikHandle decoder, int64_t* value);
// The planes, packed without row padding: Y of width x height bytes, U and V of chroma width x
// chroma height bytes each, where I420 halves both sides and I422 the width, rounding up (a
// 5 x 3 picture in I420 has 3 x 2 chroma samples). U and V are null for I400. The memory is the
// image's and stays valid until the image is destroyed.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetPixelYUV(CorvikHandle decoder, const uint8_t** y,
                                                                    const uint8_t** u, const uint8_t** v);
// Bytes from one row to the next: luma (the width) and chroma (the chroma width, 0 for I400).
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetPixelYUVStride(CorvikHandle decoder, int64_t* luma,
                                                                          int64_t* chroma);
// The luma of the payload as full-range 8-bit values (limited range expanded) written into
// result: pixel (x, y) at y x lineStride + x x pixelStride, rows from the bottom when upsideDown
// is non-zero. pixelStride must be at least 1 and lineStride wide enough for a row;
// CORVIK_E_BUFFER_TOO_SMALL when resultSize does not reach the last pixel.
CORVIK_EXTERN_C CORVIK_API int64_t
CorvikImageAV1DecoderGetPixelMonochrome8(CorvikHandle decoder, uint8_t* result, uint64_t resultSize,
                                         int32_t lineStride, int32_t pixelStride, int32_t upsideDown);
// This payload alone as RGBA pixels (alpha 255), rows as CorvikImageVeximgDecodeToRGBA32 writes them.
CORVIK_EXTERN_C CORVIK_API int64_t CorvikImageAV1DecoderGetPixelRGBA32(CorvikHandle decoder, uint8_t* result,
                                                                       uint64_t resultSize,
                                                                       int32_t upsideDown);
