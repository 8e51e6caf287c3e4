// Engine::Image (a sprite drawn simple, nine-sliced, tiled or partly filled) and Engine::RawImage
// (any texture, with a texture rectangle), the picture graphics of the UI.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Sprite;
class Texture;

// How an Image fills its rectangle.
enum class ImageType : std::uint8_t {
    Simple, // the sprite stretched over the rectangle
    Sliced, // nine-slice: corners keep their size, edges and centre stretch
    Tiled,  // the sprite (its centre, with borders) repeated at its own size
    Filled, // a part of the sprite, cut by FillMethod at FillAmount (progress bars, rings)
};

// How a Filled image is cut. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the edge
// 0 bottom, 1 left, 2 top, 3 right; Radial360 the direction 0 down, 1 right, 2 up, 3 left.
// Radial fills sweep in the rectangle's own proportions, so half of a Radial90 fill ends on the
// diagonal whatever the rectangle's shape.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Draws a sprite (or, without one, a plain rectangle of its colour). Its layout sizes are the
// sprite's size in canvas units: the sprite's pixels divided by its pixels per unit over the
// canvas's reference pixels per unit (the whole sprite for Simple and Filled, the borders for
// Sliced and Tiled).
class Image : public Graphic, public ILayoutElement {
public:
    Image();

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    // Simple and Filled: keep the sprite's aspect, shrinking to fit the rectangle about its pivot.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // Sliced and Tiled: draw the centre.
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Radial fills: clockwise (true, the default) or counter-clockwise.
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    // Scales the canvas size of nine-slice borders and tiles (1 by default).
    float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void Changed(bool layout);
    void Simple(VertexHelper& mesh, const Rect& r, Color32 color) const;
    void Sliced(VertexHelper& mesh, const Rect& r, Color32 color) const;
    void Tiled(VertexHelper& mesh, const Rect& r, Color32 color) const;
    void Filled(VertexHelper& mesh, const Rect& r, Color32 color) const;
    Rect DrawingRect(const Rect& r) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    float ppuMultiplier_ = 1;
};

// Draws a texture (a render texture, a video frame, a picture loaded at run time) over its
// rectangle, showing the part of it given by UvRect.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // The texture coordinates shown: x, y, width, height (0, 0, 1, 1 is the whole texture).
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);
    // Sizes the rectangle to the shown part of the texture in pixels.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace Engine
