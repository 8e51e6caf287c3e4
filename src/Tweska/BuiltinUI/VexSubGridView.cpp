// Tweska::BuiltinUI::VexSubGridView: a grid row that shows its items in a nested list and scrolls the outer
// list.
#include "src/Tweska/BuiltinUI/VexSubGridView.h"

namespace Tweska::BuiltinUI {

// Refills the nested list from the row bound to this item and hands drag and wheel events to the
// outer list's own handlers. Both lists are looked up on each call, and without an outer list the
// events are dropped.
void VexSubGridView::UpdateAppearance() {
    Core::VexListView* sub = subListView_.Get();
    if (sub == nullptr || !Binding().IsList())
        return;
    // Without clearing first, a row that is bound again would keep the items of its previous
    // binding.
    sub->Clear();
    for (Core::VexListItemData& element : Binding().Elements())
        sub->AddItem(std::move(element));
}

void VexSubGridView::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (Core::VexListView* outer = mixedListView_.Get())
        outer->HandleBeginDrag(eventData);
}

void VexSubGridView::OnDrag(Engine::PointerEventData& eventData) {
    if (Core::VexListView* outer = mixedListView_.Get())
        outer->HandleDrag(eventData);
}

void VexSubGridView::OnEndDrag(Engine::PointerEventData& eventData) {
    if (Core::VexListView* outer = mixedListView_.Get())
        outer->HandleEndDrag(eventData);
}

void VexSubGridView::OnScroll(Engine::PointerEventData& eventData) {
    if (Core::VexListView* outer = mixedListView_.Get())
        outer->HandleScroll(eventData);
}

} // namespace Tweska::BuiltinUI
