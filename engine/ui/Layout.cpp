// Layout sizes of objects and the layout rebuild passes.
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>
#include <utility>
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

// One object whose layout inputs changed, and the layout root it was marked under.
struct Change {
    Ref<RectTransform> root;
    Ref<RectTransform> changed;
};

struct RebuildState {
    std::vector<Ref<RectTransform>> marked;
    // What changed under the marked roots; a root without changes here
    // (or with more than fit) is rebuilt whole.
    std::vector<Change> changes;
    std::vector<const RectTransform*> wholeRoots;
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

// A rebuild of a layout root that visits only what a change can reach: the
// changed objects' subtrees (laid out whole), the objects between them and
// the root (their controllers run again and their inputs are calculated
// again, but of their other children only those whose rectangle the
// controllers changed are visited, and then whole). A child neither changed
// nor moved keeps the inputs and the layout of the previous rebuild.
class PartialRebuild {
public:
    PartialRebuild(std::vector<const Transform*> changed, std::vector<const Transform*> path)
        : changed_(std::move(changed)), path_(std::move(path)) {
        std::sort(path_.begin(), path_.end());
        path_.erase(std::unique(path_.begin(), path_.end()), path_.end());
    }

    void Run(RectTransform* root) {
        auto& s = State();
        ++s.depth;
        Inputs(root, 0);
        Controls(root, 0);
        Inputs(root, 1);
        Controls(root, 1);
        --s.depth;
    }

    // The rebuild whose engine layout groups are placing children now, if any.
    static PartialRebuild*& Placing() {
        static PartialRebuild* placing = nullptr;
        return placing;
    }
    void Placed(const RectTransform* child) { placed_.push_back(child); }

private:
    bool IsChanged(const Transform* t) const {
        return std::find(changed_.begin(), changed_.end(), t) != changed_.end();
    }
    bool OnPath(const Transform* t) const { return std::binary_search(path_.begin(), path_.end(), t); }
    bool Moved(const Transform* t) const { return movedSet_.contains(t); }

    void Inputs(RectTransform* rect, int axis) {
        if (!Active(rect))
            return;
        if (IsChanged(rect)) {
            CalculateInputs(rect, axis);
            return;
        }
        if (LayoutRebuilder::HasLayoutGroup(rect)) {
            for (const Transform* t : path_)
                if (t->Parent() == rect)
                    Inputs(UIDetail::As<RectTransform>(const_cast<Transform*>(t)), axis);
            if (axis == 1)
                for (RectTransform* child : moved_)
                    if (child->Parent() == rect && !OnPath(child))
                        CalculateInputs(child, axis);
        }
        ForEachActive<ILayoutElement>(rect, [axis](ILayoutElement& e) {
            if (axis == 0)
                e.CalculateLayoutInputHorizontal();
            else
                e.CalculateLayoutInputVertical();
        });
    }

    // A child the controllers moved (or, vertically, the horizontal pass
    // moved, which changes what its vertical layout depends on): laid out whole.
    void Relayout(RectTransform* child, int axis) {
        if (axis == 0 && movedSet_.insert(child).second)
            moved_.push_back(child);
        Control(child, axis);
    }

    void Controls(RectTransform* rect, int axis) {
        if (!Active(rect))
            return;
        if (IsChanged(rect)) {
            Control(rect, axis);
            return;
        }
        std::vector<ILayoutController*> controllers;
        ForEachActive<ILayoutSelfController>(rect,
                                             [&](ILayoutSelfController& c) { controllers.push_back(&c); });
        ForEachActive<ILayoutController>(rect, [&](ILayoutController& c) {
            if (!UIDetail::As<ILayoutSelfController>(&c))
                controllers.push_back(&c);
        });
        if (controllers.empty())
            return;
        // The engine's own layout groups say which children they moved; of
        // other controllers the children's rectangles are compared before and after.
        const bool groupsOnly = std::all_of(controllers.begin(), controllers.end(), [](ILayoutController* c) {
            return UIDetail::As<HorizontalLayoutGroup>(c) || UIDetail::As<VerticalLayoutGroup>(c) ||
                   UIDetail::As<GridLayoutGroup>(c);
        });
        const std::vector<Transform*> before = rect->Children();
        std::vector<std::uint64_t> versions;
        if (!groupsOnly) {
            versions.assign(before.size(), 0);
            for (std::size_t i = 0; i < before.size(); ++i)
                if (const auto* child = UIDetail::As<RectTransform>(before[i]))
                    versions[i] = child->RectVersion();
        }
        placed_.clear();
        PartialRebuild* const outer = std::exchange(Placing(), groupsOnly ? this : nullptr);
        for (ILayoutController* c : controllers) {
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
        Placing() = outer;
        const std::vector<Transform*>& children = rect->Children();
        if (!groupsOnly || children != before) {
            const std::vector<Transform*> now = children;
            const bool same = now == before;
            for (std::size_t i = 0; i < now.size(); ++i) {
                auto* child = UIDetail::As<RectTransform>(now[i]);
                if (!child)
                    continue;
                if (OnPath(child))
                    Controls(child, axis);
                else if (!same || child->RectVersion() != versions[i] || (axis == 1 && Moved(child)))
                    Relayout(child, axis);
            }
            return;
        }
        const std::vector<const RectTransform*> placed = std::move(placed_);
        for (const Transform* t : path_)
            if (t->Parent() == rect)
                Controls(UIDetail::As<RectTransform>(const_cast<Transform*>(t)), axis);
        std::unordered_set<const Transform*> done;
        for (const RectTransform* child : placed)
            if (!OnPath(child) && done.insert(child).second)
                Relayout(const_cast<RectTransform*>(child), axis);
        if (axis == 1)
            for (std::size_t i = 0; i < moved_.size(); ++i) {
                RectTransform* child = moved_[i];
                if (child->Parent() == rect && !OnPath(child) && !done.contains(child))
                    Control(child, axis);
            }
    }

    std::vector<const Transform*> changed_;
    // Sorted, each once.
    std::vector<const Transform*> path_;
    // Children whose rectangle the horizontal pass changed, in the order met: their vertical
    // inputs are calculated again and their vertical layout done whole.
    std::vector<RectTransform*> moved_;
    std::unordered_set<const Transform*> movedSet_;
    // What the engine's layout groups moved while this rebuild's controllers ran.
    std::vector<const RectTransform*> placed_;
};

// Most changes a root collects before it is rebuilt whole.
constexpr std::size_t MaxChangesPerRoot = 32;

int Depth(const RectTransform* rect) {
    int d = 0;
    for (const Transform* t = rect->Parent(); t; t = t->Parent())
        ++d;
    return d;
}

} // namespace

namespace {

// Remembers that rect changed under root, unless root is rebuilt whole anyway.
void RecordChange(RectTransform* root, RectTransform* rect) {
    auto& s = State();
    if (std::find(s.wholeRoots.begin(), s.wholeRoots.end(), root) != s.wholeRoots.end())
        return;
    std::size_t forRoot = 0;
    for (const Change& c : s.changes) {
        if (c.root.Get() != root)
            continue;
        if (c.changed.Get() == rect)
            return;
        ++forRoot;
    }
    if (rect == root || forRoot >= MaxChangesPerRoot) {
        std::erase_if(s.changes, [root](const Change& c) { return c.root.Get() == root; });
        s.wholeRoots.push_back(root);
        return;
    }
    s.changes.push_back({root, rect});
}

// Marks root for the next rebuild, rect having changed under it.
void MarkRoot(RectTransform* root, RectTransform* rect) {
    auto& s = State();
    if (s.inMarkedPass && std::find(s.rebuilt.begin(), s.rebuilt.end(), root) != s.rebuilt.end())
        return;
    RecordChange(root, rect);
    for (const Ref<RectTransform>& r : s.marked)
        if (r.Get() == root)
            return;
    s.marked.emplace_back(root);
}

// Rebuilds a marked root: whole, or only along what changed under it (and takes its changes out).
void RebuildRoot(RectTransform* root) {
    auto& s = State();
    const auto whole = std::find(s.wholeRoots.begin(), s.wholeRoots.end(), root);
    bool partial = whole == s.wholeRoots.end();
    if (!partial)
        s.wholeRoots.erase(whole);
    std::vector<const Transform*> changed;
    std::vector<const Transform*> path;
    for (const Change& c : s.changes) {
        if (c.root.Get() != root)
            continue;
        const RectTransform* rect = c.changed.Get();
        if (!Active(rect))
            continue; // gone or inactive: its parent lays out the others anyway
        changed.push_back(rect);
        // The objects from the changed one up to the root; one no longer under it rebuilds all.
        const Transform* t = rect;
        while (t && t != root) {
            path.push_back(t);
            t = t->Parent();
        }
        if (!t)
            partial = false;
    }
    std::erase_if(s.changes, [root](const Change& c) { return c.root.Get() == root || !c.root.IsAlive(); });
    if (partial && !changed.empty()) {
        path.push_back(root);
        PartialRebuild(std::move(changed), std::move(path)).Run(root);
    } else {
        Rebuild(root);
    }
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
    if (rect && !Active(rect)) {
        // An object that went inactive leaves its parent's group to lay out the children it has left.
        auto* parent = UIDetail::As<RectTransform>(rect->Parent());
        if (!Active(parent) || !HasLayoutGroup(parent))
            return;
        rect = parent;
    }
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
    MarkRoot(root, rect);
}

void LayoutRebuilder::MarkLayoutSizesForRebuild(RectTransform* rect) {
    if (Active(rect)) {
        bool underGrid = false;
        if (auto* parent = UIDetail::As<RectTransform>(rect->Parent()); Active(parent))
            ForEachActive<GridLayoutGroup>(parent, [&](const GridLayoutGroup&) { underGrid = true; });
        if (underGrid) {
            if (HasLayoutController(rect))
                MarkRoot(rect, rect);
            return;
        }
    }
    MarkLayoutForRebuild(rect);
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
    // Passes pick up marks made by earlier ones for roots not rebuilt yet (graphics queue theirs).
    for (int pass = 0; pass < 8; ++pass) {
        UIDetail::UpdateState::Get().FlushLayoutMarks();
        if (s.marked.empty())
            break;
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
            RebuildRoot(root);
            ++count;
        }
        s.working.clear();
    }
    s.rebuilt.clear();
    // Roots dropped unbuilt (gone or inactive) leave nothing behind.
    s.changes.clear();
    s.wholeRoots.clear();
    s.inMarkedPass = false;
    return count;
}

void UIDetail::ChildPlaced(const RectTransform* child) {
    if (PartialRebuild* rebuild = PartialRebuild::Placing())
        rebuild->Placed(child);
}

bool LayoutRebuilder::IsRebuilding() {
    return State().depth > 0;
}

} // namespace Engine
