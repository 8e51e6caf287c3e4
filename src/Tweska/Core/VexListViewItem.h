// Tweska::Core::VexListViewItem: the base of every row shown by a VexListView.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexListItemData.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include <cstdint>
#include <optional>
#include <type_traits>

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace Tweska::Core {

class VexListView;

// A row of a list view. The list clones the row template, initialises each
// clone once, binds it to data items as they scroll into view and tells it
// when its item is selected. The row shows a Default and a Selected look
// through its state animator, may play a click animation, and selects its
// item in its list when clicked. Game screens derive their rows from it and
// fill in the looks (ConfigDefaultState, ConfigSelectedState) and the drawing
// (UpdateAppearance).
class VexListViewItem : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // The state ids of the row's state animator.
    enum class UIState : std::int32_t { Default = 0, Selected = 1 };

    VexListViewItem() = default;

    // Called by the list once per pool row, right after cloning: builds the
    // two looks, jumps to Default, takes the click animation, then OnInitialize.
    void Initialize();

    // The data shown; setting it redraws the row (UpdateAppearance).
    const VexListItemData& Binding() const { return binding_; }
    void SetBinding(VexListItemData binding);
    // The bound object copied into value when it is exactly a T; otherwise
    // value becomes T{} and the result is false.
    template <typename T> bool TryGetBinding(T& value) const {
        if (const T* object = binding_.Get<T>()) {
            value = *object;
            return true;
        }
        value = T{};
        return false;
    }

    // Data index shown, -1 when unbound.
    std::int32_t Index() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    // The list that shows the row (set at each bind), or nullptr.
    VexListView* ParentListView() const { return parentListView_.Get(); }
    void SetParentListView(VexListView* list);

    // Seconds of the change into the Default / Selected look; read by Initialize.
    float DefaultTransition() const { return defaultTransition_; }
    void SetDefaultTransition(float seconds) { defaultTransition_ = seconds; }
    float SelectTransition() const { return selectTransition_; }
    void SetSelectTransition(float seconds) { selectTransition_ = seconds; }

    // Raised on each click (not during a drag) with the row's index, even when
    // the list is not interactable.
    Engine::Event<std::int32_t>& OnSelectEvent() { return onSelectEvent_; }

    const VexStateAnimator& Animator() const { return animator_; }
    const std::optional<VexInstantAnimator>& ClickAnimator() const { return clickAnimator_; }
    // The row's rectangle and object, taken at Initialize.
    Engine::RectTransform* RowRect() const { return rowRect_; }
    Engine::GameObject* RowObject() const { return rowObject_; }

    // The click handler: raises OnSelectEvent, selects the row's index in its
    // list and plays the click animation; clicks that end a drag are ignored.
    virtual void HandleClick(Engine::PointerEventData& eventData);
    // The Default look; base: empty.
    virtual VexStateParameters ConfigDefaultState() { return {}; }
    // The Selected look; base: empty.
    virtual VexStateParameters ConfigSelectedState() { return {}; }
    // The row's data became the list's selection; pointerEvent is the click, or nullptr.
    virtual void OnSelect(Engine::PointerEventData* pointerEvent) = 0;
    // After Initialize; base: nothing.
    virtual void OnInitialize() {}
    // When the row is destroyed; base: nothing.
    virtual void OnTerminate() {}
    // The animation played on each click, or none (the base).
    virtual std::optional<VexInstantAnimator> ConfigClickAnimation() { return std::nullopt; }
    // Redraws the row from Binding.
    virtual void UpdateAppearance() = 0;
    // Position-dependent look: 0 at the view's leading edge, 1 one view length further.
    virtual void AdjustAppearance(float /*position*/) {}

    void OnPointerClick(Engine::PointerEventData& eventData) override { HandleClick(eventData); }

protected:
    // Stops the state animator, then OnTerminate.
    void OnDestroy() override;

private:
    std::optional<VexInstantAnimator> clickAnimator_;
    VexStateAnimator animator_;
    float defaultTransition_ = 0.25f;
    float selectTransition_ = 0.5f;
    Engine::Event<std::int32_t> onSelectEvent_;
    Engine::Ref<VexListView> parentListView_;
    std::int32_t index_ = -1;
    VexListItemData binding_;
    Engine::RectTransform* rowRect_ = nullptr;
    Engine::GameObject* rowObject_ = nullptr;
};

} // namespace Tweska::Core
