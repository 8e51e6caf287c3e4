// Sorting override of a renderer.
#include "src/GraphicComponents/RenderSortingSettings.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace GraphicComponents {

// Applies both sorting values once, at wake; later changes to the fields do not reach the
// renderer, and without one nothing happens.
void RenderSortingSettings::Awake() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->SetSortingLayerID(SortingLayer);
        renderer->SetSortingOrder(SortingOrder);
    }
}

} // namespace GraphicComponents
