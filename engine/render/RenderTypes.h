// Small value types shared by the rendering code: integer rectangles, bounds, rays, vertices and render
// states.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

// A rectangle of whole pixels, origin at the bottom left.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max);
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // Grows the box to hold p.
    void Encapsulate(Vector3 p);
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& other) const;
    // The box around this box carried through m (affine).
    Bounds Transformed(const Matrix4x4& m) const;
};

// A half-line from Origin along Direction (unit length).
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The vertex of sprites, lines, particles and text, and of meshes with the standard layout:
// attribute 0 position (3 floats), 1 colour (4 normalised bytes), 2 texture coordinate (2 floats).
struct SpriteVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
};
static_assert(sizeof(SpriteVertex) == 24);

// How a pass blends what it draws with what is there.
enum class BlendMode : std::uint8_t {
    Off,           // replace
    Alpha,         // source alpha over (alpha channel accumulates coverage)
    Premultiplied, // colour already multiplied by alpha
    Additive,      // source × alpha added
    Multiply,      // destination × source
};

// Depth comparison of a pass.
enum class CompareFunction : std::uint8_t { Always, Less, LessEqual, Equal, GreaterEqual, Greater, Never };

// Which triangle faces a pass leaves out.
enum class CullMode : std::uint8_t { Off, Back, Front };

// Fixed-function state of a shader, taken from its source's pragmas.
struct RenderState {
    BlendMode blend = BlendMode::Alpha;
    bool zWrite = false;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Off;
    // Render queue: below 2500 opaque (drawn front to back), from 2500 transparent (back to front).
    int queue = 3000;
    constexpr bool operator==(const RenderState&) const = default;
};

// Well-known render queues.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
// Queues from here on are sorted back to front.
inline constexpr int FirstTransparent = 2500;
} // namespace RenderQueue

// What the last frame drew, for tests, benchmarks and the debug overlay.
struct RenderStats {
    int cameras = 0;
    int renderersVisible = 0;
    int renderersCulled = 0;
    int batches = 0;   // draws of batched geometry
    int meshDraws = 0; // draws of meshes
    int blits = 0;     // full-screen passes
    int vertices = 0;
    // Time spent in our code preparing geometry (culling, sorting, batching, vertex building)
    // and in device calls (uploads and draws), in nanoseconds.
    std::int64_t prepareNanoseconds = 0;
    std::int64_t submitNanoseconds = 0;
    int DrawCalls() const { return batches + meshDraws + blits; }
};

} // namespace Engine
