// Pictures kept as BT.709 YCbCr planes in full range, drawn through UI images; alpha from "_TexA" (opaque when unset).
#include "Shaders/YUV/YuvBT709FAlphaShader.glsl"
