// The desktop cursor, drawn once.
#include "src/Bootstrap/BootstrapperConfiguration.h"

#include "engine/render/Cursor.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <array>

namespace Bootstrap {

namespace {

constexpr int CursorSize = 64;

// The arrow's outline from its tip, x right and y down, in pixels.
constexpr std::array<Engine::Vector2, 7> Arrow{{{0, 0}, {0, 34}, {8, 27}, {13, 38}, {18, 36}, {13, 25}, {23, 25}}};

bool InsideArrow(float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = Arrow.size() - 1; i < Arrow.size(); j = i++) {
        const Engine::Vector2 a = Arrow[i], b = Arrow[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::shared_ptr<Engine::Texture2D> DrawCursor() {
    const Engine::Vector2 tip = BootstrapperConfiguration::CursorHotspot(CursorSize, CursorSize);
    const auto inside = [&](int x, int y) {
        return InsideArrow(static_cast<float>(x) + 0.5f - tip.x, static_cast<float>(y) + 0.5f - tip.y);
    };
    Engine::PixelImage image(CursorSize, CursorSize);
    constexpr int rim = 2;
    for (int y = 0; y < CursorSize; ++y) {
        for (int x = 0; x < CursorSize; ++x) {
            // Rows of the picture run from the bottom; the arrow is drawn from the top.
            Engine::Color32& pixel = image.At(x, CursorSize - 1 - y);
            if (inside(x, y)) {
                pixel = {255, 255, 255, 255};
                continue;
            }
            bool near = false;
            for (int dy = -rim; dy <= rim && !near; ++dy)
                for (int dx = -rim; dx <= rim && !near; ++dx)
                    near = dx * dx + dy * dy <= rim * rim && inside(x + dx, y + dy);
            if (near)
                pixel = {18, 20, 32, 255};
        }
    }
    return Engine::Texture2D::FromImage(std::move(image));
}

} // namespace

const BootstrapperConfiguration& BootstrapperConfiguration::Instance() {
    static const BootstrapperConfiguration configuration{DrawCursor()};
    return configuration;
}

Engine::Vector2 BootstrapperConfiguration::CursorHotspot(int width, int height) {
    return {static_cast<float>(width) / 95.0f * 16.0f, static_cast<float>(height) / 92.0f * 16.0f};
}

void BootstrapperConfiguration::ApplyCursor() {
    const Engine::Texture2D* texture = Instance().CursorTexture.get();
    Engine::Cursor::SetCursor(texture, CursorHotspot(texture->Width(), texture->Height()));
}

} // namespace Bootstrap
