// Engine::BuildGlyphQuads: the textured quads that draw a laid-out text, for scene labels and UI.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/text/TextLayout.h"

#include <vector>

namespace Engine {

class GlyphAtlas;

// One quad of a laid-out text, in the layout's pixels (origin at the top-left corner, y up).
struct GlyphQuad {
    GlyphAtlas* atlas = nullptr;
    Vector2 corners[4]; // bottom-left, top-left, top-right, bottom-right
    Vector4 uv;         // uMin, vMin, uMax, vMax in the atlas texture
    Color32 color;
};

// The quads of every glyph (from its font's atlas of its size; synthetic italics lean about the
// baseline) and of every underline and strikethrough (the white block of the same atlas, so they
// batch with their text). Packing new glyphs may grow or reset an atlas, which moves the uvs of
// quads already made: the quads are made again until a pass leaves every atlas unchanged, so the
// result is valid until an atlas's Generation() changes. Main thread only.
void BuildGlyphQuads(const TextLayout& layout, std::vector<GlyphQuad>& out);

} // namespace Engine
