// Pictures kept as BT.709 YCbCr planes in full range, drawn through sprite renderers; alpha from "_TexA" (opaque when unset).
#include "Shaders/YUV/YuvBT709.glslinc"
vec3 ReadYCbCr(vec2 uv) {
    return vec3(texture(_TexY, uv).r, texture(_TexU, uv).r - 128.0 / 255.0, texture(_TexV, uv).r - 128.0 / 255.0);
}
