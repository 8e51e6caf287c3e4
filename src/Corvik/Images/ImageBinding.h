// Corvik::Images::ImageBinding: the image entry points of libCorvik, bound by name at their first call.
#pragma once

#include "native/corvik/api/CorvikImage.h"
#include "src/Corvik/Binding/BindingC.h"

namespace Corvik::Images {

// One static callable per image entry point, named without the "Corvik" prefix, bound in the
// same library as every other libCorvik entry point.
struct ImageBinding {
#define CORVIK_IMAGE_BINDING_ENTRY(Name)                                                                     \
    static inline Binding::EntryPoint<decltype(::Corvik##Name)> Name{&Binding::BindingC::Library,            \
                                                                     "Corvik" #Name};
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgCreate)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgDestroy)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgGetWidth)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgGetHeight)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgGetRgbPayloadSize)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgGetTransparencyPayloadSize)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgDecodeToRGBA32)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgEnsureRGBDecodedCreated)
    CORVIK_IMAGE_BINDING_ENTRY(ImageVeximgEnsureAlphaDecodedCreated)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetWidth)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetHeight)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetMtrx)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPri)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetTrc)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetChr)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetColorRange)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPixelLayout)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPixelYUV)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPixelYUVStride)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPixelMonochrome8)
    CORVIK_IMAGE_BINDING_ENTRY(ImageAV1DecoderGetPixelRGBA32)
#undef CORVIK_IMAGE_BINDING_ENTRY
};

} // namespace Corvik::Images
