// Engine::TextRenderer: a text label in the scene, drawn from the font's glyph atlases.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/text/GlyphQuads.h"
#include "engine/render/text/TextLayout.h"

#include <string>
#include <vector>

namespace Engine {

class GlyphAtlas;

// Which point of the text's box sits at the object's origin.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Draws a text on the object's transform. Sizes are in pixels of the font; CharacterSize turns
// them into world units (0.01 by default: 100 pixels a unit, like sprites). The layout is made
// again only when the text or a setting changes. Glyphs of one size come from one atlas texture,
// so a label is one draw item per text size it uses, batched with other labels of the same font
// and size.
class TextRenderer final : public Renderer {
public:
    TextRenderer();

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The layout settings (font, size, colour, style, alignment, wrap width, spacing, language,
    // rich text). Changing them through SetSettings lays the text out again.
    const TextSettings& Settings() const { return settings_; }
    void SetSettings(TextSettings settings);
    void SetFontSize(float pixels);
    void SetColor(Color color);
    void SetRichText(bool on);
    void SetMaxWidth(float pixels);
    void SetAlignment(TextAlignment alignment);
    void SetLanguage(std::string language);
    TextAnchor Anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float worldUnitsPerPixel);

    // The current layout (made now if out of date).
    const TextLayout& Layout();
    // The text's box in local units.
    Bounds LocalBounds();

    Bounds WorldBounds() const override;
    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    void WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) override;

private:
    struct Part {
        GlyphAtlas* atlas;
        std::vector<SpriteVertex> vertices; // local space
        std::vector<std::uint32_t> indices;
    };
    void Invalidate() { layoutDirty_ = true; }
    void Rebuild();
    bool AtlasesChanged() const;
    Vector2 AnchorOffset() const;

    std::string text_;
    TextSettings settings_;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    float characterSize_ = 0.01f;
    TextLayout layout_;
    bool layoutDirty_ = true;
    std::vector<GlyphQuad> quads_;
    std::vector<Part> parts_;
    std::vector<std::uint64_t> partGenerations_;
    Bounds localBounds_;
};

} // namespace Engine
