// The UI's default material, shaders and built-in sprites.
#include "engine/ui/UIResources.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine {

namespace {

// Draws the UI's built-in sprites from distance formulas and hands them out with the default
// material and the shaders. Each sprite getter gives DrawSprite a function of pixel position,
// whose value becomes the alpha of that pixel. The material and the sprites sit in function-local
// statics, so the first call builds them and later calls return the same shared object. The shader
// getters keep nothing and ask Shader::Find each time.
constexpr int SpriteSize = 32;

// A white sprite whose alpha is the coverage of a shape given as a signed distance in pixels
// (negative inside), sampled at pixel centres with one pixel of anti-aliasing.
std::shared_ptr<Sprite> DrawSprite(const char* name, const std::function<float(float, float)>& distance,
                                   Vector4 border = {}) {
    auto texture = std::make_shared<Texture2D>(SpriteSize, SpriteSize);
    texture->SetName(name);
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance 0 gives 0.5, stored as alpha 128; -0.5 or less is opaque, 0.5 or more is
            // clear. The distance must therefore change by about one per pixel near the edge.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            texture->SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect(0, 0, SpriteSize, SpriteSize), {0.5f, 0.5f}, 100.0f, border);
    sprite->SetName(name);
    return sprite;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    // Clamping the projection rounds the segment's ends. From (6, 16) to (13, 8), the point (6,
    // 20) gives t = -32 / 113, clamped to 0, so its distance is 4. The ends must differ, as their
    // squared distance is the divisor.
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

const std::shared_ptr<Material>& UIResources::DefaultMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Material>(Shader::Find("Shaders/UI/Default"));
        m->SetName("UI-Default");
        return m;
    }();
    return material;
}

std::shared_ptr<Shader> UIResources::TranslucentShader() {
    return Shader::Find("Shaders/UI/Translucent");
}
std::shared_ptr<Shader> UIResources::BlurDownShader() {
    return Shader::Find("Shaders/UI/BlurDown");
}
std::shared_ptr<Shader> UIResources::BlurUpShader() {
    return Shader::Find("Shaders/UI/BlurUp");
}

const std::shared_ptr<Sprite>& UIResources::RoundedRectSprite() {
    static const auto sprite =
        DrawSprite("UI-RoundedRect",
                   [](float x, float y) {
                       constexpr float radius = 10, half = SpriteSize / 2.0f;
                       const float qx = std::fabs(x - half) - (half - radius);
                       const float qy = std::fabs(y - half) - (half - radius);
                       const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                       // The pixel at (0.5, 16.5) gives 9.5 - 10 = -0.5 and is opaque; the corner
                       // pixel (0.5, 0.5) gives 13.4 - 10 = 3.4 and is clear.
                       return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
                   },
                   {12, 12, 12, 12});
    return sprite;
}

const std::shared_ptr<Sprite>& UIResources::KnobSprite() {
    static const auto sprite = DrawSprite("UI-Knob", [](float x, float y) {
        const float dx = x - SpriteSize / 2.0f, dy = y - SpriteSize / 2.0f;
        // Radius 15 keeps the soft edge of the disc inside the texture.
        return std::sqrt(dx * dx + dy * dy) - (SpriteSize / 2.0f - 1);
    });
    return sprite;
}

const std::shared_ptr<Sprite>& UIResources::CheckmarkSprite() {
    static const auto sprite = DrawSprite("UI-Checkmark", [](float x, float y) {
        const float d = std::min(SegmentDistance(x, y, 6, 16, 13, 8), SegmentDistance(x, y, 13, 8, 26, 24));
        // Three pixels either side of the line make a stroke six wide.
        return d - 3.0f;
    });
    return sprite;
}

const std::shared_ptr<Sprite>& UIResources::ArrowSprite() {
    static const auto sprite = DrawSprite("UI-Arrow", [](float x, float y) {
        // A triangle with its tip at the bottom: inside when above both slanted edges and below the top.
        const float top = y - 24, left = (x - 16) * 0.8f - (y - 8) * 0.6f,
                    right = -(x - 16) * 0.8f - (y - 8) * 0.6f;
        // The largest distance wins, which intersects the three half-planes: tip at (16, 8), top
        // edge from x = 4 to 28 at y = 24.
        return std::max({top, left, right});
    });
    return sprite;
}

} // namespace Engine
