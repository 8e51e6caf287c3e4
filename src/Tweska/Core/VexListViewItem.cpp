// Tweska::Core::VexListViewItem: the base of every row shown by a VexListView.
#include "src/Tweska/Core/VexListViewItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventData.h"
#include "src/Tweska/Core/VexListView.h"

namespace Tweska::Core {

// Sets a row up, hands it data and passes its clicks on. Initialize adds both looks before it
// picks Default, because that choice is a jump that looks the state up and writes its values at
// once; OnInitialize comes last, so derived rows find everything built. OnDestroy takes the
// animator from its driver before OnTerminate runs.
void VexListViewItem::Initialize() {
    rowRect_ = GetGameObject()->GetRectTransform();
    animator_.AddState(UIState::Default, defaultTransition_, ConfigDefaultState());
    animator_.AddState(UIState::Selected, selectTransition_, ConfigSelectedState());
    animator_.SetDefaultState(UIState::Default);
    clickAnimator_ = ConfigClickAnimation();
    rowObject_ = GetGameObject();
    OnInitialize();
}

void VexListViewItem::SetBinding(VexListItemData binding) {
    binding_ = std::move(binding);
    UpdateAppearance();
}

void VexListViewItem::SetParentListView(VexListView* list) {
    parentListView_ = list;
}

void VexListViewItem::HandleClick(Engine::PointerEventData& eventData) {
    if (eventData.Dragging)
        return;
    // Listeners hear of the click before the list changes its selection, and also when the row has
    // no list.
    onSelectEvent_.Invoke(index_);
    if (VexListView* list = parentListView_.Get())
        list->Select(index_, false, &eventData);
    if (clickAnimator_)
        clickAnimator_->Play({}, true);
}

void VexListViewItem::OnDestroy() {
    animator_.Stop();
    OnTerminate();
}

} // namespace Tweska::Core
