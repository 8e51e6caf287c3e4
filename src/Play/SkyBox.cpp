// The sky box picture: crop, brightness and darkening.
#include "src/Play/SkyBox.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "src/Util/GameRules/ImageExtension.h"

#include <algorithm>
#include <cmath>

namespace Play::SkyBox {

// Turns an illustration into a sky box texture: a centred crop copied row by row, then scaled by a
// factor that falls as the picture gets brighter or more saturated. The brightness is a mean over
// pixels in which dim ones count as zero.
float CalculateAverageBrightness(std::span<const std::uint8_t> rgba) {
    const std::size_t count = rgba.size() / 4;
    if (count == 0) {
        return 0.0f;
    }
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float r = rgba[i * 4] / 255.0f;
        const float g = rgba[i * 4 + 1] / 255.0f;
        const float b = rgba[i * 4 + 2] / 255.0f;
        const float value = std::max({r, g, b});
        // Black has value 0, and the test avoids dividing by it.
        const float saturation = value > 0.0f ? (value - std::min({r, g, b})) / value : 0.0f;
        const float a = 0.2f * saturation + 0.8f * value;
        // White gives a = 0.8 and (0.64 − 0.4) / 0.6 = 0.4; pure red gives a = 1 and the maximum,
        // 1.
        sum += std::max(a * a - 0.4f, 0.0f) / 0.6f;
    }
    return static_cast<float>(sum / static_cast<double>(count));
}

// Brightness 0.4 gives 0.44; from about 0.714 upwards the factor is 0 and the picture turns black.
float DarkenFactor(float brightness) { return 1.0f - std::min(1.0f, 1.4f * brightness); }

// With the default rounding mode 1078 / 4 = 269.5 becomes 270 and 1082 / 4 = 270.5 also becomes
// 270, so both sides give 1080.
int RoundToFour(float side) { return static_cast<int>(std::nearbyint(side / 4.0f)) * 4; }

Engine::Vector2Int CropSize(int textureWidth, int textureHeight, float screenWidth, float screenHeight) {
    const Engine::Vector2 size = Util::GameRules::ImageExtension::GetNativeSizeWithOriginRatio(
        static_cast<float>(textureWidth), static_cast<float>(textureHeight), screenWidth, screenHeight);
    // Rounding can go past the texture: a full width of 1078 rounds to 1080 and is cut back to
    // 1078, which keeps the row copy in bounds though the side is then no multiple of 4.
    return {std::min(RoundToFour(size.x), textureWidth), std::min(RoundToFour(size.y), textureHeight)};
}

std::shared_ptr<Engine::Texture2D> CreateSkyBoxTexture(const Engine::Texture2D& source, float screenWidth,
                                                       float screenHeight, bool light) {
    const int sw = source.Width();
    const int sh = source.Height();
    const Engine::Vector2Int size = CropSize(sw, sh, screenWidth, screenHeight);
    Engine::Log::Info("{},{}", size.x, size.y);
    auto texture = std::make_shared<Engine::Texture2D>(size.x, size.y, Engine::TextureFormat::RGBA32, false);
    const auto from = source.GetRawTextureData();
    auto to = texture->RawPixels();
    const int x0 = sw / 2 - size.x / 2;
    const int y0 = sh / 2 - size.y / 2;
    for (int y = 0; y < size.y; ++y) {
        const auto* row = from.data() + (static_cast<std::size_t>(y0 + y) * sw + x0) * 4;
        std::copy(row, row + static_cast<std::size_t>(size.x) * 4, to.data() + static_cast<std::size_t>(y) * size.x * 4);
    }
    if (!light) {
        // The brightness is taken from the whole source, so parts outside the crop count too.
        const float factor = DarkenFactor(CalculateAverageBrightness(from));
        for (std::size_t i = 0; i < to.size(); i += 4) {
            // Only the three colour bytes are scaled; alpha stays as copied.
            for (std::size_t c = 0; c < 3; ++c) {
                to[i + c] = static_cast<std::uint8_t>(std::lround(to[i + c] * factor));
            }
        }
    }
    texture->Apply(false, false);
    return texture;
}

} // namespace Play::SkyBox
