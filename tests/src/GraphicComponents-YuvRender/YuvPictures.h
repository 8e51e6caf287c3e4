// Pictures for the YUV component tests: blocks of flat colours (so that half-size chroma is exact at
// block centres) packed into Veximg containers.
#pragma once

#include "tools/veximg/VeximgPacker.h"

#include "engine/render/PixelImage.h"

#include <cstdint>
#include <vector>

namespace YuvTesting {

// width x height in a 4 x 3 grid of flat blocks of distinct colours; alpha falls off to the right
// when translucent.
inline Engine::PixelImage Blocks(int width, int height, bool translucent = false) {
    static const Engine::Color32 colours[12] = {
        {230, 40, 40, 255},   {40, 200, 60, 255},  {50, 70, 220, 255},  {240, 220, 40, 255},
        {250, 250, 250, 255}, {20, 20, 20, 255},   {200, 60, 200, 255}, {60, 200, 210, 255},
        {128, 128, 128, 255}, {250, 140, 30, 255}, {110, 60, 20, 255},  {90, 150, 90, 255}};
    Engine::PixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto c = colours[(y * 3 / height) * 4 + x * 4 / width];
            if (translucent)
                c.a = static_cast<std::uint8_t>(x * 4 / width == 3 ? 0 : 255);
            image.At(x, y) = c;
        }
    return image;
}

inline std::vector<std::uint8_t> Pack(const Engine::PixelImage& image, bool bt709 = true,
                                      bool limited = false, bool yuv444 = false) {
    Tools::Veximg::PackOptions options;
    options.quality = 100;
    options.bt709 = bt709;
    options.limitedRange = limited;
    options.yuv444 = yuv444;
    return Tools::Veximg::Pack(image, options);
}

} // namespace YuvTesting
