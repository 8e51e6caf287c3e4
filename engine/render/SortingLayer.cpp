// The sorting layer list and its stable ids.
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {
// An id stays in ids once its name has been listed, while order and value are rebuilt from the
// current list. A name that was dropped is therefore known in ids but missing from value, and the
// lookups below test value to tell the two apart.
struct Layers {
    std::map<std::string, int, std::less<>> ids{{"Default", 0}};
    int nextId = 1;
    std::vector<int> order{0}; // ids back to front
    std::map<int, int> value{{0, 0}};
};
Layers& State() {
    static Layers layers;
    return layers;
}
} // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& backToFront) {
    auto& s = State();
    std::vector<std::string> names;
    // The first mention of a repeated name fixes its place.
    for (const auto& n : backToFront)
        if (std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(n);
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    s.order.clear();
    for (const auto& n : names) {
        // A name listed in an earlier call gets its old id back; only a new name draws from
        // nextId.
        auto it = s.ids.find(n);
        if (it == s.ids.end())
            it = s.ids.emplace(n, s.nextId++).first;
        s.order.push_back(it->second);
    }
    // The search succeeds because "Default" was ensured above. On a first call with Back, Default,
    // Front the ids in order are 1, 0, 2, defaultIndex is 1, and the values become -1, 0 and 1.
    const int defaultIndex = static_cast<int>(std::find(s.order.begin(), s.order.end(), 0) - s.order.begin());
    s.value.clear();
    for (int i = 0; i < static_cast<int>(s.order.size()); ++i)
        s.value[s.order[i]] = i - defaultIndex;
}

std::vector<std::string> SortingLayer::LayerNames() {
    std::vector<std::string> names;
    for (int id : State().order)
        names.push_back(IDToName(id));
    return names;
}

bool SortingLayer::Exists(std::string_view name) {
    auto& s = State();
    auto it = s.ids.find(name);
    return it != s.ids.end() && s.value.contains(it->second);
}

int SortingLayer::NameToID(std::string_view name) {
    auto& s = State();
    auto it = s.ids.find(name);
    return it != s.ids.end() && s.value.contains(it->second) ? it->second : 0;
}

std::string SortingLayer::IDToName(int id) {
    auto& s = State();
    if (!s.value.contains(id))
        return {};
    for (const auto& [name, i] : s.ids)
        if (i == id)
            return name;
    return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
    if (id == 0)
        return 0; // "Default" is where values count from
    auto& s = State();
    auto it = s.value.find(id);
    return it != s.value.end() ? it->second : 0;
}

} // namespace Engine
