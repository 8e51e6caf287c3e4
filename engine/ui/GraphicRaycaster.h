// Engine::GraphicRaycaster: finds the graphics of a canvas under a pointer.
#pragma once

#include "engine/ui/EventSystem.h"

namespace Engine {

class Canvas;

// Sits next to a root canvas (or a nested canvas with OverrideSorting) and hits the graphics that
// canvas tree draws: raycast targets whose rectangle (less their raycast padding) holds the point,
// inside every RectMask above them and under no enabled CanvasGroup that lets rays through, whose
// own Raycast test agrees. Hits rank by sorting layer and order, then draw order (front first).
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    const Camera* EventCamera() const override;
    Canvas* GetCanvas() const;
};

} // namespace Engine
