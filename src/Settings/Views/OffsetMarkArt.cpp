// Settings: the tap markers' faces, computed per pixel into textures.
#include "src/Settings/Views/OffsetMarkArt.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace Settings::OffsetMarkArt {

namespace {

// Draws the four tap markers as 96 × 96 sprites by calculation, without image files. Sprite is the
// entry: it draws a kind on the first request and then returns the stored result. Draw asks Pixel
// for the colour at every pixel centre, and Pixel stacks shapes from back to front: a distance
// function measures the shape, Cover turns that into coverage and Over blends it. The shapes use
// fixed pixel coordinates with y growing upwards and the centre at 48, so changing Size alone does
// not scale them.
constexpr int Size = 96;

struct Rgba {
    float r, g, b, a;
};

// Paints `top` over `base` with coverage `k` (0..1).
Rgba Over(Rgba base, Rgba top, float k) {
    // From here k is the effective opacity, coverage times the paint's alpha: a fully covered
    // pixel of the heart's highlight gets 0.55.
    k = std::clamp(k, 0.0f, 1.0f) * top.a;
    const float a = k + base.a * (1 - k);
    // Nothing painted on nothing: the early return avoids a division by zero below.
    if (a <= 0) return {0, 0, 0, 0};
    // Colours are stored without their alpha multiplied in, hence the division. An opaque paint
    // covering half of a clear pixel keeps its full colour and gets alpha 0.5, so the rim has no
    // dark fringe.
    const auto mix = [&](float t, float b) { return (t * k + b * base.a * (1 - k)) / a; };
    return {mix(top.r, base.r), mix(top.g, base.g), mix(top.b, base.b), a};
}

// Coverage of a shape from its signed distance (pixels, negative inside), one pixel of smoothing.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A capsule from (ax, ay) to (bx, by) of radius r.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Finds the nearest point of the line, 0 at the first end and 1 at the second; the clamp
    // rounds the ends. The two ends must differ, or this divides by zero.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // An approximation that is exact on the edge. One pixel beyond the long end of a 5 × 8 eye, k
    // is 9 / 8 and the result 0.625 instead of 1, which only softens the edge slightly.
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}

// A heart: two discs and the lower half of a square turned by 45 degrees.
float Heart(float x, float y) {
    const float discs = std::min(Circle(x, y, 34, 58, 18), Circle(x, y, 62, 58, 18));
    // Rotates around (48, 44) by 45 degrees, 0.7071 being 1 / √2. The half side of 25 puts the
    // lower tip about 35.4 below that centre, near y 8.6.
    const float u = (x - 48) * 0.7071f + (y - 44) * 0.7071f, v = (x - 48) * 0.7071f - (y - 44) * 0.7071f;
    const float square = std::max(std::fabs(u), std::fabs(v)) - 25;
    // The larger value intersects shapes, the smaller one joins them. Cutting the square at y 58
    // removes its upper corner, which would reach about 79 and stick out between the discs, whose
    // tops are at 76.
    return std::min(discs, std::max(square, y - 58));
}

const Rgba Clear{0, 0, 0, 0};
const Rgba Yellow{1.0f, 0.80f, 0.24f, 1};
const Rgba Edge{0.62f, 0.40f, 0.08f, 1};
const Rgba Dark{0.24f, 0.15f, 0.06f, 1};
const Rgba Tear{0.35f, 0.68f, 1.0f, 1};

// The face every kind but the heart starts from: a yellow disc with a darker rim.
Rgba Face(float x, float y) {
    // Radii of 44 and 40 leave a rim 4 pixels wide, and 4 clear pixels between the disc and the
    // texture's border.
    Rgba c = Over(Clear, Edge, Cover(Circle(x, y, 48, 48, 44)));
    return Over(c, Yellow, Cover(Circle(x, y, 48, 48, 40)));
}

Rgba Pixel(OffsetCalibration::MarkKind kind, float x, float y) {
    using K = OffsetCalibration::MarkKind;
    switch (kind) {
    case K::Heart: {
        // Subtracting 3 from the distance grows the heart by about 3 pixels; the red heart painted
        // next leaves that margin visible as a dark outline.
        Rgba c = Over(Clear, {0.55f, 0.04f, 0.10f, 1}, Cover(Heart(x, y) - 3));
        c = Over(c, {0.93f, 0.16f, 0.24f, 1}, Cover(Heart(x, y)));
        return Over(c, {1, 1, 1, 0.55f}, Cover(Circle(x, y, 32, 64, 6)));
    }
    case K::Thinking: {
        Rgba c = Face(x, y);
        c = Over(c, Dark, Cover(Ellipse(x, y, 35, 58, 5, 8)));
        c = Over(c, Dark, Cover(Ellipse(x, y, 61, 58, 5, 8)));
        c = Over(c, Dark, Cover(Segment(x, y, 26, 72, 42, 76, 2.5f)));   // a raised brow
        c = Over(c, Dark, Cover(Segment(x, y, 38, 30, 60, 34, 3)));      // a crooked mouth
        return Over(c, {0.96f, 0.66f, 0.18f, 1}, Cover(Ellipse(x, y, 30, 18, 14, 9))); // the hand
    }
    case K::Crying: {
        Rgba c = Face(x, y);
        c = Over(c, Dark, Cover(Segment(x, y, 27, 60, 43, 56, 3)));
        c = Over(c, Dark, Cover(Segment(x, y, 53, 56, 69, 60, 3)));
        c = Over(c, Dark, Cover(Ellipse(x, y, 48, 28, 14, 10)));        // the open mouth
        // The tears come last so that they run over the eyes and the rim of the face.
        c = Over(c, Tear, Cover(Segment(x, y, 34, 52, 30, 14, 5)));
        return Over(c, Tear, Cover(Segment(x, y, 62, 52, 66, 14, 5)));
    }
    // For the tint, multiplying two coverages limits it to where both shapes overlap: inside the
    // disc and above about y 54. Eyes, mouth and hands are painted afterwards and keep their own
    // colours.
    case K::Screaming: {
        Rgba c = Over(Clear, Edge, Cover(Circle(x, y, 48, 48, 44)));
        c = Over(c, Yellow, Cover(Circle(x, y, 48, 48, 40)));
        // The top of the face gone pale blue with fright.
        c = Over(c, {0.55f, 0.62f, 0.95f, 1}, Cover(Circle(x, y, 48, 48, 40)) * Cover(54 - y));
        c = Over(c, {1, 1, 1, 1}, Cover(Circle(x, y, 35, 58, 9)));
        c = Over(c, {1, 1, 1, 1}, Cover(Circle(x, y, 61, 58, 9)));
        c = Over(c, Dark, Cover(Circle(x, y, 35, 58, 4)));
        c = Over(c, Dark, Cover(Circle(x, y, 61, 58, 4)));
        c = Over(c, Dark, Cover(Ellipse(x, y, 48, 27, 8, 13)));         // the long O
        c = Over(c, {0.96f, 0.66f, 0.18f, 1}, Cover(Ellipse(x, y, 14, 36, 8, 16)));
        return Over(c, {0.96f, 0.66f, 0.18f, 1}, Cover(Ellipse(x, y, 82, 36, 8, 16)));
    }
    }
    return Clear;
}

std::shared_ptr<Engine::Sprite> Draw(OffsetCalibration::MarkKind kind) {
    auto texture = std::make_shared<Engine::Texture2D>(Size, Size);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(Size) * Size);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Samples the middle of each pixel. Pixels 47 and 48 are then measured at 47.5 and
            // 48.5, equally far from the centre at 48, which keeps the shapes symmetric.
            const Rgba c = Pixel(kind, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            pixels[static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)] = {byte(c.r), byte(c.g),
                                                                                       byte(c.b), byte(c.a)};
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(Size), static_cast<float>(Size)}, {0.5f, 0.5f},
                                  100);
}

} // namespace

std::shared_ptr<Engine::Sprite> Sprite(OffsetCalibration::MarkKind kind) {
    // Indexed by the kind's number, so a fifth kind needs a larger array as well as a case in
    // Pixel. The static array holds on to the sprites until the program ends, and callers share
    // them.
    static std::array<std::shared_ptr<Engine::Sprite>, 4> made;
    auto& sprite = made[static_cast<std::size_t>(kind)];
    if (!sprite) sprite = Draw(kind);
    return sprite;
}

} // namespace Settings::OffsetMarkArt
