// Play::SkyBox: the picture behind the play field: the chart's illustration cropped to the screen and darkened by its brightness.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Engine {
class Texture2D;
}

namespace Play::SkyBox {

// The mean over the pixels (RGBA bytes) of max(a² − 0.4, 0) / 0.6 with a = 0.2 × saturation +
// 0.8 × value (HSV); 0 for no pixels.
float CalculateAverageBrightness(std::span<const std::uint8_t> rgba);
// The darkening factor of a picture of that brightness: 1 − min(1, 1.4 × brightness).
float DarkenFactor(float brightness);
// round(side / 4) × 4, halves to the even neighbour.
int RoundToFour(float side);
// The centre crop of a texture for a screen: the largest rectangle of the screen's aspect inside
// the texture, each side rounded to a multiple of 4.
Engine::Vector2Int CropSize(int textureWidth, int textureHeight, float screenWidth, float screenHeight);
// A new RGBA32 texture: the centre crop of source (readable), its colour multiplied by the
// darkening factor of source's brightness unless light (the Light theme keeps it as it is).
std::shared_ptr<Engine::Texture2D> CreateSkyBoxTexture(const Engine::Texture2D& source, float screenWidth,
                                                       float screenHeight, bool light);

} // namespace Play::SkyBox
