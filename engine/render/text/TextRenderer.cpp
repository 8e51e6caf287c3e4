// Text labels: layout to glyph quads per atlas.
#include "engine/render/text/TextRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Texture.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/GlyphQuads.h"

#include <cmath>

namespace Engine {

// Keeps a text label as a laid-out box and turns it into glyph quads grouped by atlas texture.
// Setters mark the layout dirty, and the work waits until Layout() is called, directly or through
// the bounds and CollectDrawItems. Rebuild() then refreshes the layout, the quads, the per-atlas
// parts and the local bounds together. CollectDrawItems must run before WriteGeometry, because the
// part numbers it hands to the sink are indices into the parts of that rebuild.
TextRenderer::TextRenderer() {
    SetSharedMaterial(DefaultResources::SpriteMaterial());
}

void TextRenderer::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        Invalidate();
    }
}

void TextRenderer::SetSettings(TextSettings settings) {
    settings_ = std::move(settings);
    Invalidate();
}

void TextRenderer::SetFontSize(float pixels) {
    settings_.size = pixels;
    Invalidate();
}

// Each laid-out glyph carries its own colour, so even a colour change needs a new layout.
void TextRenderer::SetColor(Color color) {
    settings_.color = color;
    Invalidate();
}

void TextRenderer::SetRichText(bool on) {
    settings_.richText = on;
    Invalidate();
}

void TextRenderer::SetMaxWidth(float pixels) {
    settings_.maxWidth = pixels;
    Invalidate();
}

void TextRenderer::SetAlignment(TextAlignment alignment) {
    settings_.alignment = alignment;
    Invalidate();
}

void TextRenderer::SetLanguage(std::string language) {
    settings_.language = std::move(language);
    Invalidate();
}

void TextRenderer::SetAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    Invalidate();
}

void TextRenderer::SetCharacterSize(float worldUnitsPerPixel) {
    characterSize_ = worldUnitsPerPixel;
    Invalidate();
}

// The reference is to the member, so a later rebuild replaces what it shows.
const TextLayout& TextRenderer::Layout() {
    if (layoutDirty_ || AtlasesChanged())
        Rebuild();
    return layout_;
}

Bounds TextRenderer::LocalBounds() {
    Layout();
    return localBounds_;
}

// Compares each atlas's generation with the one noted when its part was made; a difference means
// the stored quads no longer match the atlas. With no parts the answer is false.
bool TextRenderer::AtlasesChanged() const {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].atlas->Generation() != partGenerations_[i])
            return true;
    return false;
}

Vector2 TextRenderer::AnchorOffset() const {
    const int a = static_cast<int>(anchor_);
    const float w = settings_.maxWidth > 0 ? settings_.maxWidth : layout_.width;
    const float h = layout_.height;
    const float fx[3] = {0, -0.5f, -1}, fy[3] = {0, 0.5f, 1};
    // Columns come from the remainder and rows from the quotient: MiddleRight is 5, so 5 % 3 = 2
    // gives -1 and 5 / 3 = 1 gives 0.5. A 200 by 40 box then moves by (-200, 20), putting its
    // right edge's middle at the origin.
    return {w * fx[a % 3], h * fy[a / 3]};
}

void TextRenderer::Rebuild() {
    // When only an atlas changed, the layout is kept and just the quads and parts are made again.
    if (layoutDirty_)
        layout_ = TextLayout::Build(text_, settings_);
    layoutDirty_ = false;
    BuildGlyphQuads(layout_, quads_);
    // One part per atlas, in local units with the anchor applied.
    parts_.clear();
    partGenerations_.clear();
    const Vector2 offset = AnchorOffset();
    const float k = characterSize_;
    for (const GlyphQuad& q : quads_) {
        Part* part = nullptr;
        for (Part& p : parts_)
            if (p.atlas == q.atlas)
                part = &p;
        if (!part) {
            parts_.push_back({q.atlas, {}, {}});
            // Pushed together with the part, so both vectors share one index, which AtlasesChanged
            // relies on.
            partGenerations_.push_back(q.atlas->Generation());
            part = &parts_.back();
        }
        const auto base = static_cast<std::uint32_t>(part->vertices.size());
        const Vector2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}};
        for (int i = 0; i < 4; ++i)
            part->vertices.push_back(
                {{(q.corners[i].x + offset.x) * k, (q.corners[i].y + offset.y) * k, 0}, q.color, uvs[i]});
        // Two triangles share the diagonal 0-2. For a part's second quad base is 4, giving 4, 5, 6
        // and 4, 6, 7.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            part->indices.push_back(base + i);
    }
    // Must follow the same width rule as AnchorOffset, or the bounds drift from the drawn box.
    const float w = settings_.maxWidth > 0 ? settings_.maxWidth : layout_.width;
    localBounds_ = Bounds::FromMinMax({offset.x * k, (offset.y - layout_.height) * k, 0},
                                      {(offset.x + w) * k, offset.y * k, 0});
}

Bounds TextRenderer::WorldBounds() const {
    // The const override still has to run the lazy rebuild, so it can change the layout, parts and
    // bounds.
    auto& self = const_cast<TextRenderer&>(*this);
    return self.LocalBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void TextRenderer::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    if (!SharedMaterial())
        return;
    Layout();
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (!parts_[i].indices.empty())
            sink.Add(static_cast<int>(i), SharedMaterial().get(), parts_[i].atlas->GetTexture().get());
}

void TextRenderer::WriteGeometry(int part, GeometryWriter& out, const RenderContext&) {
    const Part& p = parts_[static_cast<std::size_t>(part)];
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    auto block = out.Allocate(static_cast<int>(p.vertices.size()), static_cast<int>(p.indices.size()));
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
        block.vertices[i] = p.vertices[i];
        // Parts stay in local space, so moving the object needs no rebuild; the transform is
        // applied at each write.
        block.vertices[i].position = m.MultiplyPoint3x4(p.vertices[i].position);
    }
    std::copy(p.indices.begin(), p.indices.end(), block.indices);
}

} // namespace Engine
