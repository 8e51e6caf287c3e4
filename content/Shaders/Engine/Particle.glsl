// Particles: the texture tinted by the vertex colour, added to what is behind.
#pragma blend additive
#include "Shaders/Engine/TintedTexture.glslinc"
