// Pixel checks of a play's hit feedback on a screen picture (a window capture, rows from the
// bottom): the judgement word under the combo and a hit burst at a point. Positions are fractions
// of the picture, so the checks read a capture of any window size.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"
#include "tests/support/PictureTest.h"

#include <algorithm>
#include <cstdlib>

namespace PlayTest {

// Whether a pixel is bright and of the hue of colour (each channel within tolerance of the
// colour's channels scaled to the pixel's brightest one).
inline bool OfColour(Engine::Color32 pixel, Engine::Color colour, int tolerance = 48) {
    const int top = std::max({pixel.r, pixel.g, pixel.b});
    if (top < 150) {
        return false;
    }
    const float peak = std::max({colour.r, colour.g, colour.b});
    const auto near = [&](std::uint8_t channel, float c) {
        return std::abs(static_cast<int>(channel) - static_cast<int>(c / peak * static_cast<float>(top))) <= tolerance;
    };
    return near(pixel.r, colour.r) && near(pixel.g, colour.g) && near(pixel.b, colour.b);
}

// Pixels of the judgement word's colour in its box: the middle sixth of the width, from 15 % to
// 25 % of the height down from the top (the word stands under the combo at the top centre).
inline int WordPixels(const Engine::PixelImage& image, Engine::Color colour) {
    return TestSupport::CountPixels(image, image.width * 5 / 12, image.height * 15 / 100, image.width * 7 / 12,
                                    image.height * 25 / 100,
                                    [&](Engine::Color32 p) { return OfColour(p, colour); });
}

// Pixels of a burst's colour within radius pixels of (x, yFromTop).
inline int BurstPixels(const Engine::PixelImage& image, int x, int yFromTop, int radius, Engine::Color colour) {
    const int x0 = std::max(0, x - radius), x1 = std::min(image.width, x + radius);
    const int y0 = std::max(0, yFromTop - radius), y1 = std::min(image.height, yFromTop + radius);
    return TestSupport::CountPixels(image, x0, y0, x1, y1, [&](Engine::Color32 p) { return OfColour(p, colour); });
}

} // namespace PlayTest
