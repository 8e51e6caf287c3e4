// Modifiers::Panel: the drawn shapes, computed per pixel into textures.
#include "src/Modifiers/Panel/ModifierPanelArt.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Modifiers::Panel::Art {

namespace {

using Shader = std::function<Engine::Color(float x, float y)>; // x, y in 0..1 from the bottom left

// Runs a small shader function over every pixel of a new texture and wraps the result in a sprite
// with a centred pivot. Each shape below is one such function of x and y, mostly a distance turned
// into alpha by a clamped ramp, which gives soft edges. The public functions keep their sprite in
// a function-local static, so it is drawn on the first call and later callers share the same one;
// changing it for one user changes it for all.
std::shared_ptr<Engine::Sprite> Draw(int w, int h, const Shader& shader, Engine::Vector4 border = {}) {
    auto texture = std::make_shared<Engine::Texture2D>(w, h);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: in a texture 4 wide, x takes 0.125, 0.375, 0.625 and
            // 0.875, so it never reaches 0 or 1.
            const Engine::Color c = shader((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            // The clamp keeps shader values outside 0..1 from wrapping round in the 8-bit cast.
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                                  100, border);
}

// Distance from a point to the outline of a rounded square of half size 0.5 - inset, radius r (all
// in 0..1 units); negative inside.
float RoundedBox(float x, float y, float inset, float r) {
    // Half the straight part of a side. With inset 0.1 and r 0.14 it is 0.26: the point (0.9, 0.5)
    // gives 0.14 - 0.14 = 0, on the outline, and the centre gives -0.14 - 0.26 = -0.4.
    const float half = 0.5f - inset - r;
    const float dx = std::max(std::fabs(x - 0.5f) - half, 0.0f);
    const float dy = std::max(std::fabs(y - 0.5f) - half, 0.0f);
    const float outside = std::sqrt(dx * dx + dy * dy) - r;
    const float inside = std::min(std::max(std::fabs(x - 0.5f) - half, std::fabs(y - 0.5f) - half), 0.0f);
    return outside + inside;
}

std::shared_ptr<Engine::Sprite> Plate(Engine::Color tint) {
    return Draw(160, 160, [tint](float x, float y) {
        const float d = RoundedBox(x, y, 0.1f, 0.14f);
        // A bright rim, a faint fill and a glow fading outwards.
        const float rim = std::clamp(1.0f - std::fabs(d) / 0.025f, 0.0f, 1.0f);
        // The glow reaches 0 at d = 0.1, the same as the inset, so it dies out right at the
        // texture's edge instead of being cut off.
        const float glow = d > 0 ? std::clamp(1.0f - d / 0.1f, 0.0f, 1.0f) * 0.55f : 0.0f;
        const float fill = d <= 0 ? 0.28f : 0.0f;
        const float a = std::max({rim, glow * glow, fill});
        // The rim is pulled up to 60% towards white: a tint channel of 0.45 becomes 0.78 on the
        // outline.
        const float white = rim * 0.6f;
        return Engine::Color{tint.r + (1 - tint.r) * white, tint.g + (1 - tint.g) * white,
                             tint.b + (1 - tint.b) * white, a};
    });
}

} // namespace

std::shared_ptr<Engine::Sprite> ActivePlate() {
    static const auto sprite = Plate({0.45f, 0.86f, 1.0f, 1});
    return sprite;
}

std::shared_ptr<Engine::Sprite> ForbiddenPlate() {
    static const auto sprite = Plate({1.0f, 0.32f, 0.32f, 1});
    return sprite;
}

std::shared_ptr<Engine::Sprite> Glow() {
    static const auto sprite = Draw(256, 256, [](float x, float y) {
        const float r = std::hypot(x - 0.5f, y - 0.5f) * 2;
        // In the corners r exceeds 1, so the clamp is needed: a negative base with the exponent
        // 1.6 would give NaN.
        const float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.6f) * 0.45f;
        return Engine::Color{0.32f, 0.48f, 1.0f, a};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> Ring() {
    static const auto sprite = Draw(128, 128, [](float x, float y) {
        const float r = std::hypot(x - 0.5f, y - 0.5f) * 2;
        // Opaque at r = 0.9 and clear at 0.83 and 0.97, inside the texture. Code that needs the
        // line at a given radius has to divide by 0.9.
        const float a = std::clamp(1.0f - std::fabs(r - 0.9f) / 0.07f, 0.0f, 1.0f);
        return Engine::Color{1, 1, 1, a};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> ShadowTop() {
    static const auto sprite = Draw(4, 64, [](float, float y) {
        // Depends on y alone, so 4 pixels of width are enough. Squaring keeps the dark near the
        // top: alpha is about 0.19 halfway up.
        return Engine::Color{0, 0, 0, y * y * 0.75f};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> ShadowRight() {
    static const auto sprite = Draw(64, 4, [](float x, float) {
        return Engine::Color{0, 0, 0, x * x * 0.7f};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> BanTip() {
    static const auto sprite = Draw(64, 64, [](float x, float y) {
        // Strongest at the top, fading downwards and towards the left edge.
        const float left = std::clamp(x / 0.35f, 0.0f, 1.0f);
        // Squaring left softens the ramp over the first 35% of the width: at x = 0.175 left is 0.5
        // and a quarter of the strength remains.
        return Engine::Color{0.85f, 0.12f, 0.16f, y * y * 0.32f * left * left};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> BackArrow() {
    static const auto sprite = Draw(96, 96, [](float x, float y) {
        // Two strokes meeting at the left point.
        const auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
            const float vx = bx - ax, vy = by - ay;
            // The clamp holds the nearest point between the stroke's ends, which rounds them off.
            // The ends must differ, or this divides by zero.
            const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            return std::hypot(px - ax - t * vx, py - ay - t * vy);
        };
        const float d =
            std::min(segment(x, y, 0.35f, 0.5f, 0.62f, 0.78f), segment(x, y, 0.35f, 0.5f, 0.62f, 0.22f));
        // Solid up to 0.04 from a stroke, clear from 0.06 on.
        const float a = std::clamp((0.06f - d) / 0.02f, 0.0f, 1.0f);
        return Engine::Color{1, 1, 1, a};
    });
    return sprite;
}

std::shared_ptr<Engine::Sprite> Leaf() {
    static const auto sprite = Draw(48, 48, [](float x, float y) {
        // An almond shape along the diagonal.
        const float u = (x + y) / 2 - 0.5f, v = (x - y) / 2;
        // u runs along the diagonal and v across it. The half width is 0.16 in the middle and
        // shrinks to 0 at |u| of about 0.447, just short of the corners.
        const float width = 0.16f * std::max(0.0f, 1.0f - (u * u) / 0.2f);
        const float a = std::clamp((width - std::fabs(v)) / 0.02f, 0.0f, 1.0f);
        return Engine::Color{1.0f, 0.72f, 0.86f, a};
    });
    return sprite;
}

} // namespace Modifiers::Panel::Art
