// Engine::SortingLayer: the named layers that order transparent renderers back to front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The sorting layers, back to front. "Default" (id 0) always exists; a layer's value is its place
// relative to "Default" (layers before it are negative). Ids stay the same for a name for the
// whole run, so renderers keep their layer when the list is set again. Main thread only.
class SortingLayer {
public:
    // Replaces the order; "Default" is added at the front when missing; duplicates are ignored.
    static void SetLayers(const std::vector<std::string>& backToFront);
    static std::vector<std::string> LayerNames();
    static bool Exists(std::string_view name);
    // The id of a layer in the list, or 0 ("Default") for a name that is not.
    static int NameToID(std::string_view name);
    // The name of an id, or "" for an id that names no current layer.
    static std::string IDToName(int id);
    // The drawing order value; an id that is not a current layer counts as "Default" (0).
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
};

} // namespace Engine
