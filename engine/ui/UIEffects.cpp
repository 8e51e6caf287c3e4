// Burn and glow effects of UI graphics.
#include "engine/ui/UIEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

namespace {

// Draws a graphic through a special shader while an effect is enabled. OnEnable saves the
// graphic's own material, installs a burn or glow material shared by the effects of that kind, and
// registers the effect as material modifier. ModifyMaterial then writes the effect's own values
// into the draw material it is handed, and OnDisable undoes the swap through Restore. The glow
// also grows the mesh in ModifyMesh, which leaves texture bounds behind for its ModifyMaterial.
std::shared_ptr<Material> MakeMaterial(const char* path, const char* name) {
    auto shader = Shader::Find(path);
    if (!shader)
        return nullptr;
    auto m = std::make_shared<Material>(std::move(shader));
    m->SetName(name);
    return m;
}

// The static keeps the result of the first call, a failed lookup included: the material then stays
// null and OnEnable leaves graphics as they are.
const std::shared_ptr<Material>& BurnMaterial() {
    static const auto material = MakeMaterial("Shaders/UI/Burn", "UI-Burn");
    return material;
}

const std::shared_ptr<Material>& GlowMaterial() {
    static const auto material = MakeMaterial("Shaders/UI/Glow", "UI-Glow");
    return material;
}

// A lattice value in 0..1 that repeats every period cells.
float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The % operator keeps the sign of its left side, so the period is added and reduced again:
    // with period 4, -1 becomes 3 and 4 becomes 0. That wrap makes the last cell blend into the
    // first.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    // Unsigned arithmetic wraps on overflow by definition, so the hash gives the same value on
    // every platform.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Smoothly interpolated value noise at (x, y) in cells.
float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    // floor, unlike a plain cast, rounds down below zero too: -0.25 lies in cell -1 at fraction
    // 0.75, so fractions stay within 0..1.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // The weights have zero slope at both ends of a cell, which hides the grid lines that linear
    // blending would show. A fraction of 0.25 gives 0.0625 × 2.5 = 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// Detaches an effect from its graphic, giving the graphic back the material it had.
void Restore(Ref<Graphic>& ref, IMaterialModifier* effect, const std::shared_ptr<Material>& ours,
             std::shared_ptr<Material>& saved) {
    Graphic* graphic = ref.Get();
    ref = nullptr;
    if (!graphic) {
        saved.reset();
        return;
    }
    // If another modifier has taken over the graphic, nothing on it is touched. Likewise a
    // material assigned while the effect was on is kept, since only our own is replaced by the
    // saved one.
    if (graphic->MaterialModifier() == effect) {
        if (graphic->GetMaterial() == ours)
            graphic->SetMaterial(saved);
        graphic->SetMaterialModifier(nullptr);
    }
    saved.reset();
}

} // namespace

// --- BurnEffect ---

const std::shared_ptr<Texture>& BurnEffect::DefaultNoise() {
    // The lambda runs once, on the first call, and the texture is then shared by the burn effects
    // that have no noise of their own.
    static const std::shared_ptr<Texture> noise = [] {
        constexpr int Size = 128;
        auto texture = std::make_shared<Texture2D>(Size, Size);
        std::vector<Color32> pixels(static_cast<std::size_t>(Size) * Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                // Four octaves, each repeating over the texture, so the noise tiles seamlessly.
                float value = 0, weight = 0.5f, total = 0;
                for (int octave = 0; octave < 4; ++octave) {
                    // The octaves have 4, 8, 16 and 32 cells across the 128 pixels. At 4 cells the
                    // scale is 0.03125, so pixel 128 would land on cell 4, which Lattice wraps to
                    // cell 0.
                    const int cells = 4 << octave;
                    const float scale = static_cast<float>(cells) / Size;
                    value += weight * ValueNoise(static_cast<float>(x) * scale, static_cast<float>(y) * scale,
                                                 cells, 0x9E3779B9u * static_cast<std::uint32_t>(octave + 1));
                    total += weight;
                    weight *= 0.5f;
                }
                // The weights add up to 0.9375, so dividing by total brings the sum back to the
                // full 0..1 range before it becomes a byte.
                const auto v =
                    static_cast<std::uint8_t>(std::lround(std::clamp(value / total, 0.0f, 1.0f) * 255));
                pixels[static_cast<std::size_t>(y) * Size + x] = {v, v, v, 255};
            }
        }
        texture->SetPixels32(pixels);
        texture->SetWrapMode(TextureWrapMode::Repeat);
        texture->SetName("UI-BurnNoise");
        texture->Apply();
        return texture;
    }();
    return noise;
}

void BurnEffect::OnEnable() {
    Graphic* graphic = GetComponent<Graphic>();
    if (!graphic) {
        Log::Warning("burn effect on '{}' finds no graphic to burn", GetGameObject()->Name());
        return;
    }
    // Checked before anything is changed: graphic_ stays empty, so OnDisable has nothing to undo.
    if (!BurnMaterial())
        return;
    graphic_ = graphic;
    // Must be read before SetMaterial below, or the graphic's own material would be lost.
    saved_ = graphic->GetMaterial();
    graphic->SetMaterial(BurnMaterial());
    graphic->SetMaterialModifier(this);
}

void BurnEffect::OnDisable() {
    Restore(graphic_, this, BurnMaterial(), saved_);
}

void BurnEffect::ModifyMaterial(Material& drawMaterial) const {
    static const int rate = Shader::PropertyToID("_Rate");
    static const int edgeColor = Shader::PropertyToID("_EdgeColor");
    static const int edgeWidth = Shader::PropertyToID("_EdgeWidth");
    static const int noise = Shader::PropertyToID("_BurnNoise");
    static const int tiling = Shader::PropertyToID("_BurnNoise_ST");
    drawMaterial.SetFloat(rate, rate_);
    drawMaterial.SetVector(edgeColor, {edgeColor_.r, edgeColor_.g, edgeColor_.b, edgeColor_.a});
    drawMaterial.SetFloat(edgeWidth, edgeWidth_);
    drawMaterial.SetTexture(noise, noise_ ? noise_ : DefaultNoise());
    drawMaterial.SetVector(tiling, {tiling_.x, tiling_.y, 0, 0});
}

// --- GlowEffect ---

void GlowEffect::SetSize(float size) {
    // A negative size becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    size = std::max(0.0f, size);
    if (size == size_)
        return;
    size_ = size;
    // The size is built into the vertices, so the mesh has to be made again. Without an attached
    // graphic the new size waits for OnEnable, which marks the vertices dirty.
    if (Graphic* graphic = graphic_.Get())
        graphic->SetVerticesDirty();
}

void GlowEffect::OnEnable() {
    Graphic* graphic = GetComponent<Graphic>();
    if (!graphic) {
        Log::Warning("glow effect on '{}' finds no graphic to surround", GetGameObject()->Name());
        return;
    }
    if (!GlowMaterial())
        return;
    graphic_ = graphic;
    saved_ = graphic->GetMaterial();
    graphic->SetMaterial(GlowMaterial());
    graphic->SetMaterialModifier(this);
    graphic->SetVerticesDirty();
}

void GlowEffect::OnDisable() {
    // Taken before Restore, which clears graphic_. With graphic_ empty, ModifyMesh leaves the
    // vertices at their original size.
    Graphic* graphic = graphic_.Get();
    Restore(graphic_, this, GlowMaterial(), saved_);
    if (graphic)
        graphic->SetVerticesDirty();
}

void GlowEffect::ModifyMesh(VertexHelper& mesh) {
    // Reset first, so that an early return leaves the full texture rectangle and no margin instead
    // of values from an earlier mesh.
    uvRect_ = {0, 0, 1, 1};
    uvMargin_ = {};
    if (!graphic_.Get() || size_ <= 0)
        return;
    bool first = true;
    for (UISubMesh& m : mesh.SubMeshes()) {
        if (m.vertices.empty())
            continue;
        constexpr float Big = std::numeric_limits<float>::max();
        Vector2 lo{Big, Big}, hi{-Big, -Big}, uvLo{Big, Big}, uvHi{-Big, -Big};
        for (const SpriteVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
            uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
            uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
        }
        const float w = hi.x - lo.x, h = hi.y - lo.y;
        // Texture units per local unit. A quad 100 wide covering 0..0.5 of the texture gives
        // 0.005, so a size of 10 yields a margin of 0.05. A flat mesh gets 0 instead of a division
        // by zero.
        const Vector2 perUnit{w > 0 ? (uvHi.x - uvLo.x) / w : 0, h > 0 ? (uvHi.y - uvLo.y) / h : 0};
        const Vector2 margin{size_ * perUnit.x, size_ * perUnit.y};
        for (SpriteVertex& v : m.vertices) {
            // Exact comparison works because lo and hi were copied from these same vertices.
            // Vertices between the bounds stay in place.
            if (v.position.x == lo.x) {
                v.position.x -= size_;
                v.uv.x -= margin.x;
            } else if (v.position.x == hi.x) {
                v.position.x += size_;
                v.uv.x += margin.x;
            }
            if (v.position.y == lo.y) {
                v.position.y -= size_;
                v.uv.y -= margin.y;
            } else if (v.position.y == hi.y) {
                v.position.y += size_;
                v.uv.y += margin.y;
            }
        }
        // Every submesh grows, but the shader gets one rectangle, that of the first submesh with
        // vertices. Its bounds were measured before growing, so they still describe the shape
        // without its border.
        if (first) {
            uvRect_ = {uvLo.x, uvLo.y, uvHi.x, uvHi.y};
            uvMargin_ = margin;
            first = false;
        }
    }
}

void GlowEffect::ModifyMaterial(Material& drawMaterial) const {
    static const int color = Shader::PropertyToID("_GlowColor");
    static const int rect = Shader::PropertyToID("_ShapeUvRect");
    static const int margin = Shader::PropertyToID("_GlowMargin");
    drawMaterial.SetVector(color, {color_.r, color_.g, color_.b, color_.a});
    // Rectangle and margin are those of the latest ModifyMesh run.
    drawMaterial.SetVector(rect, uvRect_);
    drawMaterial.SetVector(margin, {uvMargin_.x, uvMargin_.y, 0, 0});
}

} // namespace Engine
