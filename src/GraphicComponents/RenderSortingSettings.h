// RenderSortingSettings: gives the renderer on its object a sorting layer and order when it wakes.
#pragma once

#include "engine/core/Component.h"

namespace GraphicComponents {

class RenderSortingSettings : public Engine::Behaviour {
public:
    int SortingLayer = 0;
    int SortingOrder = 0;

protected:
    void Awake() override;
};

} // namespace GraphicComponents
