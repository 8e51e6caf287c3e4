// Sprites, lines and text: the texture tinted by the vertex colour, alpha blended.
#pragma blend alpha
#include "Shaders/Engine/TintedTexture.glslinc"
