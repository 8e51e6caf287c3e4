// Tweska::Core::VexListView: the scrolling list that shows any number of data items through a few recycled
// rows.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "src/Tweska/Core/VexListItemData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class Scrollbar;
} // namespace Engine

namespace Tweska::Core {

class VexListViewItem;

// Raised when a list view cannot be set up (its row template is missing or has no row component).
class VexListViewException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the rows of a horizontal list have their pivot: left edge (Normal) or centre.
enum class AlignMode : std::int32_t { Normal = 0, Center = 1 };

// A list of data items on its own rectangle, shown through a small pool of
// rows built from one row template (a path registered with Engine::Templates
// whose root carries a VexListViewItem). Only the rows that fit in the view
// exist: each frame the list binds the rows to the visible data indices,
// places them along its axis and recycles the rest. It scrolls by itself:
// drag with fling, mouse wheel, a 0.5 s slide with a circular ease-out, an
// optional scrollbar kept in sync both ways and an optional endless (looping)
// mode. It keeps one selection, shown through the rows' Default and Selected
// looks and reported through the rows' OnSelect.
//
// Position: a coordinate along the axis; for a vertical list it grows as the
// content moves up (towards later rows), for a horizontal list it falls as
// the content moves left. step = ItemSize + Spacing. Main thread only.
class VexListView : public Engine::Behaviour,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IScrollHandler {
public:
    // Length of a slide in seconds.
    static constexpr float TransitionDuration = 0.5f;

    VexListView() = default;
    ~VexListView() override;

    // Configuration; set before the list is first used (the first frame or any operation).
    const std::string& ItemTemplate() const { return itemTemplate_; }
    void SetItemTemplate(std::string templatePath) { itemTemplate_ = std::move(templatePath); }
    // False: Select does nothing and the scrollbar is not interactive.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // False: drag and wheel do nothing and the scrollbar is not interactive.
    bool Scrollable() const { return scrollable_; }
    void SetScrollable(bool on) { scrollable_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    // Gap between rows, also before the first and after the last.
    float Spacing() const { return spacing_; }
    void SetSpacing(float v) { spacing_ = v; }
    float StartPadding() const { return startPadding_; }
    void SetStartPadding(float v) { startPadding_ = v; }
    float EndPadding() const { return endPadding_; }
    void SetEndPadding(float v) { endPadding_ = v; }
    // Row coordinate across the axis.
    float Indentation() const { return indentation_; }
    void SetIndentation(float v) { indentation_ = v; }
    // Horizontal lists only.
    AlignMode Align() const { return align_; }
    void SetAlign(AlignMode mode) { align_ = mode; }
    float MouseScrollSensitivity() const { return mouseScrollSensitivity_; }
    void SetMouseScrollSensitivity(float v) { mouseScrollSensitivity_ = v; }
    bool LoopList() const { return loopList_; }
    void SetLoopList(bool on) { loopList_ = on; }
    Engine::Scrollbar* Scrollbar() const { return scrollbar_.Get(); }
    void SetScrollbar(Engine::Scrollbar* scrollbar);
    // Raised after each drag release and each wheel step, when the slide towards the new target begins.
    Engine::Event<>& OnScrollDone() { return onScrollDone_; }

    // Selected data index, -1 for none.
    std::int32_t SelectedIndex() const { return selectedIndex_; }
    const std::vector<VexListItemData>& Items() const { return items_; }
    float ItemSize() const { return itemSize_; }
    float AnchorOffset() const { return anchorOffset_; }

    // Builds the pool and takes the measures; runs once, on the first frame or
    // the first operation that needs it. Throws VexListViewException when the
    // template is missing or has no VexListViewItem.
    void SetUp();

    // Appends an item; its row appears from the next frame on.
    template <typename T> void Add(T data) { AddItem(VexListItemData::From(std::move(data))); }
    void AddItem(VexListItemData data);
    // Removes the item at index; false for an index outside the data. Removing the item of a
    // selection in progress clears it; otherwise SelectedIndex is not moved.
    bool Remove(std::int32_t index);
    // Removes the first item that is the same object as data; false when none.
    bool Remove(const VexListItemData& data);
    // Replaces the item at index (redrawing its row); an index outside the data is ignored.
    void UpdateItem(std::int32_t index, VexListItemData newItem);
    void Clear();
    // Selects the item at index; an index outside the data only stores it (so
    // -1 clears). Unless dontCall, the item's row (or a hidden stand-in when
    // it has none) receives OnSelect. OnSelect may call back into the list;
    // during it SelectedIndex still reports the previous selection.
    void Select(std::int32_t index, bool dontCall = false);
    void Select(std::int32_t index, bool dontCall, Engine::PointerEventData* pointerEvent);

    // Starts a slide to position (or jumps there), optionally clamped to the bounds (never for a looping
    // list).
    void SlideTo(float position, bool withoutTransition = false, bool clampPosition = true);
    void SlideToTop(bool withoutTransition = false);
    void SlideToBottom(bool withoutTransition = false);

    // The scroll position; setting it updates the scrollbar and leaves a running slide alone.
    float Position() const { return position_; }
    void SetPosition(float position);
    // Where the current slide ends.
    float IntendingPosition() const { return targetPos_; }
    // StartPadding + step × index.
    float GetItemPosition(std::int32_t index);
    // The smallest and largest position the list rests at (looping lists are not clamped).
    void GetPositionBoundary(float& min, float& max) const;
    // Every row of the pool, shown or not.
    std::vector<VexListViewItem*> GetDisplayingItems() const;
    // UpdateAppearance on every active pool row.
    void RefreshItemAppearance();
    std::int32_t FindItemIndex(const std::function<bool(const VexListItemData&)>& match) const;
    std::int32_t FindItemLastIndex(const std::function<bool(const VexListItemData&)>& match) const;

    // The row that shows index, or nullptr.
    VexListViewItem* RowOf(std::int32_t index) const;

    // The pointer handlers; other objects (grid rows) forward their events here.
    void HandleBeginDrag(Engine::PointerEventData& eventData);
    void HandleDrag(Engine::PointerEventData& eventData);
    void HandleEndDrag(Engine::PointerEventData& eventData);
    void HandleScroll(Engine::PointerEventData& eventData);

    void OnBeginDrag(Engine::PointerEventData& eventData) override { HandleBeginDrag(eventData); }
    void OnDrag(Engine::PointerEventData& eventData) override { HandleDrag(eventData); }
    void OnEndDrag(Engine::PointerEventData& eventData) override { HandleEndDrag(eventData); }
    void OnScroll(Engine::PointerEventData& eventData) override { HandleScroll(eventData); }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // A selection in progress: its item, and its index as moved by removals meanwhile.
    struct ItemTracker {
        VexListItemData ItemData;
        std::int32_t Value = 0;
    };

    float Step() const { return itemSize_ + spacing_; }
    float ViewSize() const;
    float GetOriginPointPosition() const;
    void ApplyPivot();
    void ApplyPivot(Engine::RectTransform* rect) const;
    void CheckObjectPool(std::int32_t count);
    void UpdateListView();
    void Release(VexListViewItem* row);
    void CheckLoopListPosition();
    void CheckPosition(bool noTransition);
    void UpdateScrollBar();
    void UpdatePositionByScrollBar();
    void DetachScrollbar();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    std::string itemTemplate_;
    bool interactable_ = true;
    bool scrollable_ = true;
    bool vertical_ = true;
    float spacing_ = 0;
    float startPadding_ = 0;
    float endPadding_ = 0;
    float indentation_ = 0;
    AlignMode align_ = AlignMode::Normal;
    float mouseScrollSensitivity_ = 300;
    bool loopList_ = false;
    Engine::Ref<Engine::Scrollbar> scrollbar_;
    Engine::SubscriptionId scrollbarSubscription_ = 0;
    Engine::Event<> onScrollDone_;

    std::int32_t selectedIndex_ = -1;
    std::vector<VexListItemData> items_;
    std::vector<VexListViewItem*> bindDisplay_;
    std::vector<VexListViewItem*> display_;
    std::vector<VexListViewItem*> freeRows_;
    VexListViewItem* tempDisplay_ = nullptr;
    Engine::GameObject* templateObject_ = nullptr;
    float itemSize_ = 0;
    Engine::Vector2 itemPivot_;
    Engine::Vector2 itemAnchorMin_;
    Engine::Vector2 itemAnchorMax_;
    float position_ = 0;
    Engine::Rect viewRect_;
    Engine::Vector2 startPos_;
    float orPos_ = 0;
    float targetPos_ = 0;
    float originPos_ = 0;
    float transTime_ = TransitionDuration;
    Engine::Stopwatch watch_;
    float anchorOffset_ = 0;
    bool initialized_ = false;
    bool numbScrollBarChanges_ = false;
    bool numbScrollBarUpdate_ = false;
    std::vector<std::shared_ptr<ItemTracker>> itemTracker_;
};

} // namespace Tweska::Core
