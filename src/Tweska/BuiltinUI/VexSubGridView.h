// Tweska::BuiltinUI::VexSubGridView: a grid row that shows its items in a nested list and scrolls the outer
// list.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexListViewItem.h"

namespace Tweska::BuiltinUI {

// The ready-made row of a grid's outer list: its binding is one row list of a
// VexGridViewProxy, shown item by item in SubListView; drags and wheel turns
// over it go to MixedListView, so the grid scrolls as one.
class VexSubGridView : public Core::VexListViewItem,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler,
                       public Engine::IScrollHandler {
public:
    Core::VexListView* SubListView() const { return subListView_.Get(); }
    void SetSubListView(Core::VexListView* list) { subListView_ = list; }
    Core::VexListView* MixedListView() const { return mixedListView_.Get(); }
    void SetMixedListView(Core::VexListView* list) { mixedListView_ = list; }

    void OnSelect(Engine::PointerEventData* /*pointerEvent*/) override {}
    // Refills SubListView from the bound row list; other bindings change nothing.
    void UpdateAppearance() override;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;

private:
    Engine::Ref<Core::VexListView> subListView_;
    Engine::Ref<Core::VexListView> mixedListView_;
};

} // namespace Tweska::BuiltinUI
