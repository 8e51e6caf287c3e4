// Engine::Shadow and Engine::Outline: copies of a graphic's mesh drawn behind it, offset and coloured.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Draws the graphic on its object once more behind itself, moved by EffectDistance and tinted
// EffectColor (its alpha multiplied by the graphic's own when UseGraphicAlpha).
class Shadow : public Behaviour, public IMeshModifier {
public:
    Color EffectColor() const { return color_; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return distance_; }
    void SetEffectDistance(Vector2 distance);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on);

    void ModifyMesh(VertexHelper& mesh) override;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    // Adds copies at these offsets before the original vertices of every sub-mesh.
    void AddCopies(VertexHelper& mesh, const Vector2* offsets, int count) const;
    void Refresh();

private:
    Color color_{0, 0, 0, 0.5f};
    Vector2 distance_{1, -1};
    bool useGraphicAlpha_ = true;
};

// Draws the graphic four times behind itself, moved diagonally by EffectDistance: an outline.
class Outline final : public Shadow {
public:
    void ModifyMesh(VertexHelper& mesh) override;
};

} // namespace Engine
