// Tools::Content noise: the tiling noise textures the screen filters sample (value noise, star
// maps, Perlin-like clouds, a hash), computed pixel by pixel from fixed seeds.
#pragma once

#include "tools/content/Art.h"

#include <vector>

namespace Tools::Content {

// "Shaders/CANoise", "Shaders/RGBNoise", "Shaders/Noise_StarMap0", "Shaders/Noise_StarMap1",
// "Shaders/Perlin1", "Shaders/Cloud1", "Shaders/Hash" (PNG, 256 × 256, tiling).
std::vector<Picture> NoisePictures();

} // namespace Tools::Content
