// Layout sizes of objects and the layout rebuild passes.
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasBatch.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Engine {

namespace {

bool Usable(const Component* c) {
    if (c->IsDestroyPending())
        return false;
    auto* b = UIDetail::As<const Behaviour>(c);
    return !b || b->IsActiveAndEnabled();
}

template <typename T, typename F> void ForEachActive(const RectTransform* rect, F&& f) {
    for (const auto& c : rect->GetGameObject()->Components())
        if (auto* t = UIDetail::As<T>(c.get()); t && Usable(c.get()))
            f(*t);
}

bool Active(const RectTransform* rect) {
    return rect && rect->GetGameObject()->ActiveInHierarchy() && !rect->GetGameObject()->IsDestroyPending();
}

struct RebuildState {
    std::vector<Ref<RectTransform>> marked;
    std::vector<Ref<RectTransform>> working;
    std::vector<const RectTransform*> rebuilt;
    bool inMarkedPass = false;
    int depth = 0;
};

RebuildState& State() {
    static RebuildState state;
    return state;
}

void CalculateInputs(RectTransform* rect, int axis) {
    if (!Active(rect))
        return;
    // Only groups read their children's sizes; subtrees below other objects are their own roots.
    if (LayoutRebuilder::HasLayoutGroup(rect))
        for (Transform* child : rect->Children())
            CalculateInputs(UIDetail::As<RectTransform>(child), axis);
    ForEachActive<ILayoutElement>(rect, [axis](ILayoutElement& e) {
        if (axis == 0)
            e.CalculateLayoutInputHorizontal();
        else
            e.CalculateLayoutInputVertical();
    });
}

void Control(RectTransform* rect, int axis) {
    if (!Active(rect))
        return;
    std::vector<ILayoutController*> controllers;
    ForEachActive<ILayoutSelfController>(rect, [&](ILayoutSelfController& c) { controllers.push_back(&c); });
    ForEachActive<ILayoutController>(rect, [&](ILayoutController& c) {
        if (!UIDetail::As<ILayoutSelfController>(&c))
            controllers.push_back(&c);
    });
    if (controllers.empty())
        return;
    for (ILayoutController* c : controllers) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    }
    // Children may have been added or removed by a controller: iterate over a copy.
    const std::vector<Transform*> children = rect->Children();
    for (Transform* child : children)
        Control(UIDetail::As<RectTransform>(child), axis);
}

void Rebuild(RectTransform* root) {
    auto& s = State();
    ++s.depth;
    CalculateInputs(root, 0);
    Control(root, 0);
    CalculateInputs(root, 1);
    Control(root, 1);
    --s.depth;
}

int Depth(const RectTransform* rect) {
    int d = 0;
    for (const Transform* t = rect->Parent(); t; t = t->Parent())
        ++d;
    return d;
}

} // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue, const ILayoutElement** source) {
    if (source)
        *source = nullptr;
    if (!rect)
        return defaultValue;
    float value = defaultValue;
    int bestPriority = INT_MIN;
    ForEachActive<ILayoutElement>(rect, [&](const ILayoutElement& e) {
        const int priority = e.LayoutPriority();
        if (priority < bestPriority)
            return;
        const float v = (e.*property)();
        if (v < 0)
            return;
        if (priority > bestPriority || v > value) {
            value = v;
            bestPriority = priority;
            if (source)
                *source = &e;
        }
    });
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float preferred = GetLayoutProperty(
        rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect,
                             axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    bool ignore = false;
    if (rect)
        ForEachActive<ILayoutIgnorer>(rect,
                                      [&](const ILayoutIgnorer& i) { ignore = ignore || i.IgnoreLayout(); });
    return ignore;
}

bool LayoutRebuilder::HasLayoutGroup(const RectTransform* rect) {
    bool found = false;
    if (rect)
        ForEachActive<ILayoutGroup>(rect, [&](const ILayoutGroup&) { found = true; });
    return found;
}

bool LayoutRebuilder::HasLayoutController(const RectTransform* rect) {
    bool found = false;
    if (rect)
        ForEachActive<ILayoutController>(rect, [&](const ILayoutController&) { found = true; });
    return found;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!Active(rect))
        return;
    RectTransform* root = rect;
    for (;;) {
        auto* parent = UIDetail::As<RectTransform>(root->Parent());
        if (!Active(parent) || !HasLayoutGroup(parent))
            break;
        root = parent;
    }
    if (root == rect && !HasLayoutController(rect))
        return;
    auto& s = State();
    if (s.inMarkedPass && std::find(s.rebuilt.begin(), s.rebuilt.end(), root) != s.rebuilt.end())
        return;
    for (const Ref<RectTransform>& r : s.marked)
        if (r.Get() == root)
            return;
    s.marked.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (Active(layoutRoot))
        Rebuild(layoutRoot);
}

int LayoutRebuilder::RebuildMarked() {
    auto& s = State();
    if (s.inMarkedPass)
        return 0;
    s.inMarkedPass = true;
    s.rebuilt.clear();
    int count = 0;
    // Passes pick up marks made by earlier ones for roots not rebuilt yet.
    for (int pass = 0; pass < 8 && !s.marked.empty(); ++pass) {
        s.working.swap(s.marked);
        s.marked.clear();
        std::erase_if(s.working, [](const Ref<RectTransform>& r) { return !Active(r.Get()); });
        std::sort(s.working.begin(), s.working.end(),
                  [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                      return Depth(a.Get()) < Depth(b.Get());
                  });
        for (const Ref<RectTransform>& r : s.working) {
            RectTransform* root = r.Get();
            if (!Active(root) || std::find(s.rebuilt.begin(), s.rebuilt.end(), root) != s.rebuilt.end())
                continue;
            s.rebuilt.push_back(root);
            Rebuild(root);
            ++count;
        }
        s.working.clear();
    }
    s.rebuilt.clear();
    s.inMarkedPass = false;
    return count;
}

bool LayoutRebuilder::IsRebuilding() {
    return State().depth > 0;
}

} // namespace Engine
