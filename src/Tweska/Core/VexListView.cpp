// Tweska::Core::VexListView: the scrolling list that shows any number of data items through a few recycled
// rows.
#include "src/Tweska/Core/VexListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Scrollbar.h"
#include "src/Tweska/Core/VexListViewItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Tweska::Core {

namespace {

// Compared with a squared distance, so no square root is needed: 1e-10 corresponds to a move of
// 0.00001 units.
constexpr float MinimumMovedSqr = 1e-10f;

} // namespace

VexListView::~VexListView() = default;

// The old bar is detached before scrollbar_ is overwritten, because DetachScrollbar finds it
// through that field. Before SetUp has run the bar is merely stored, and SetUp subscribes to it
// later.
void VexListView::SetScrollbar(Engine::Scrollbar* scrollbar) {
    DetachScrollbar();
    scrollbar_ = scrollbar;
    if (initialized_ && scrollbar)
        scrollbarSubscription_ =
            scrollbar->OnValueChanged().Subscribe([this](float) { UpdatePositionByScrollBar(); });
    if (initialized_)
        UpdateScrollBar();
}

// A subscription id of 0 means none is held, so a second call does nothing.
void VexListView::DetachScrollbar() {
    if (Engine::Scrollbar* old = scrollbar_.Get(); old && scrollbarSubscription_ != 0)
        old->OnValueChanged().Unsubscribe(scrollbarSubscription_);
    scrollbarSubscription_ = 0;
}

float VexListView::ViewSize() const {
    return vertical_ ? viewRect_.height : viewRect_.width;
}

// Public operations that need measures or rows call this first, so a list may be used before its
// Start. Once initialized_ is set, a call returns at once.
void VexListView::SetUp() {
    if (initialized_)
        return;
    if (itemTemplate_.empty())
        throw VexListViewException(fmt::format(
            "List view '{}' has no item template; it needs one with a VexListViewItem component", Name()));
    templateObject_ = Engine::Templates::Instantiate(itemTemplate_, GetTransform());
    if (templateObject_->GetComponent<VexListViewItem>() == nullptr ||
        templateObject_->GetRectTransform() == nullptr) {
        Engine::Object::DestroyImmediate(templateObject_);
        templateObject_ = nullptr;
        throw VexListViewException(
            fmt::format("Item template '{}' lacks a VexListViewItem component", itemTemplate_));
    }
    templateObject_->SetActive(false);
    // The pivot has to be corrected before it is read into itemPivot_ below, since the position
    // formulas work with the corrected value.
    ApplyPivot();

    const Engine::RectTransform* templateRect = templateObject_->GetRectTransform();
    const Engine::Rect templateBox = templateRect->GetRect();
    itemSize_ = vertical_ ? templateBox.height : templateBox.width;
    if (const Engine::RectTransform* own = GetGameObject()->GetRectTransform())
        viewRect_ = own->GetRect();
    itemPivot_ = templateRect->Pivot();
    itemAnchorMin_ = templateRect->AnchorMin();
    itemAnchorMax_ = templateRect->AnchorMax();

    if (Engine::Scrollbar* scrollbar = scrollbar_.Get())
        scrollbarSubscription_ =
            scrollbar->OnValueChanged().Subscribe([this](float) { UpdatePositionByScrollBar(); });

    const float viewSize = ViewSize();
    // Distance from the leading edge of the view (top or left) to the row's minimum anchor. In a
    // vertical view of 400, an anchor y of 1 gives 0 and an anchor y of 0.5 gives 200.
    anchorOffset_ = vertical_ ? viewSize * (1 - itemAnchorMin_.y) : viewSize * itemAnchorMin_.x;

    // Measures are in place from here on: the bounds and the pool size need them.
    initialized_ = true;
    position_ = GetOriginPointPosition();
    UpdateScrollBar();
    // transTime_ starts at exactly TransitionDuration, so the first UpdateListView still runs one
    // slide step, and that step puts position_ on targetPos_. Without this line the list would
    // jump to 0.
    targetPos_ = position_;

    // A hidden row kept out of display_, so the list never places or recycles it. Select uses it
    // to deliver OnSelect for an item that has no row on screen.
    Engine::GameObject* temp = Engine::Templates::Instantiate(itemTemplate_, GetTransform());
    temp->SetName("Temp ListView Item");
    tempDisplay_ = temp->GetComponent<VexListViewItem>();
    temp->SetActive(false);
    ApplyPivot(temp->GetRectTransform());

    // The view size and the position are both divided by the step, so a zero or negative step has
    // no usable row count.
    const float step = Step();
    if (step <= 0) {
        initialized_ = false;
        throw VexListViewException(
            fmt::format("Item template '{}' has a size of {} along the list, with spacing {}; rows need room",
                        itemTemplate_, itemSize_, spacing_));
    }
    // One row more than UpdateListView asks for: a view of 400 with a step of 110 gives 6 here and
    // 5 there, so the first update trims the pool.
    CheckObjectPool(static_cast<std::int32_t>(std::ceil(viewSize / step + 2)));
}

// Resting position at the start of the data, where the first row sits behind the spacing and the
// start padding. With spacing 10, padding 20, anchorOffset_ 0 and a top pivot, a vertical list
// gets -30. A horizontal one with a left pivot gets 30, as its axis runs the other way.
float VexListView::GetOriginPointPosition() const {
    const float b = vertical_ ? itemSize_ * (1 - itemPivot_.y) : itemSize_ * itemPivot_.x;
    const float c = 2 * anchorOffset_ - b;
    const float s = vertical_ ? 1.0f : -1.0f;
    return s * (-spacing_ - b - std::max(c, 0.0f) - startPadding_);
}

// A vertical list starts at min and a horizontal one at max. With a step of 110, 20 items, a view
// of 400, no end padding and a top pivot, the vertical max is 2200 - 400 = 1800. Data shorter than
// the view gives 0 for that bound instead of a value of the wrong sign.
void VexListView::GetPositionBoundary(float& min, float& max) const {
    const float step = Step();
    const float count = static_cast<float>(items_.size());
    const float viewSize = ViewSize();
    if (vertical_) {
        min = GetOriginPointPosition();
        max = std::max(0.0f, endPadding_ + step * count - viewSize - itemSize_ * (1 - itemPivot_.y));
    } else {
        const float x = endPadding_ + step * count - viewSize - itemSize_ * itemPivot_.x;
        min = x < 0 ? 0.0f : -x;
        max = GetOriginPointPosition();
    }
}

// Sets the pivot along the list axis and leaves the other one alone. A vertical row hangs from its
// top edge, which makes the term itemSize_ * (1 - itemPivot_.y) zero.
void VexListView::ApplyPivot(Engine::RectTransform* rect) const {
    if (rect == nullptr)
        return;
    Engine::Vector2 pivot = rect->Pivot();
    if (vertical_)
        pivot.y = 1;
    else
        pivot.x = align_ == AlignMode::Center ? 0.5f : 0.0f;
    if (pivot.x != rect->Pivot().x || pivot.y != rect->Pivot().y)
        rect->SetPivot(pivot);
}

void VexListView::ApplyPivot() {
    for (VexListViewItem* row : display_)
        ApplyPivot(row->GetGameObject()->GetRectTransform());
    if (templateObject_)
        ApplyPivot(templateObject_->GetRectTransform());
    if (tempDisplay_)
        ApplyPivot(tempDisplay_->GetGameObject()->GetRectTransform());
}

// Grows or shrinks the pool to count rows, working at the end of display_. New rows stay inactive
// until UpdateListView binds them.
void VexListView::CheckObjectPool(std::int32_t count) {
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));
    if (display_.size() > wanted) {
        for (std::size_t i = wanted; i < display_.size(); ++i) {
            VexListViewItem* row = display_[i];
            const std::int32_t index = row->Index();
            // The slot is cleared before the row is destroyed, or bindDisplay_ would keep a
            // pointer to a dead row. The comparison spares a slot that already belongs to another
            // row.
            if (index >= 0 && index < Count() && bindDisplay_[static_cast<std::size_t>(index)] == row)
                bindDisplay_[static_cast<std::size_t>(index)] = nullptr;
            row->GetGameObject()->SetActive(false);
            Engine::Object::Destroy(row->GetGameObject());
        }
        display_.resize(wanted);
        ApplyPivot();
    } else if (display_.size() < wanted) {
        display_.reserve(wanted);
        // freeRows_ can never hold more than the whole pool, so with this reserve, collecting free
        // rows each frame does not allocate.
        freeRows_.reserve(wanted);
        while (display_.size() < wanted) {
            Engine::GameObject* clone = Engine::Templates::Instantiate(itemTemplate_, GetTransform());
            clone->SetName(fmt::format("Reusable ListItem {}", display_.size()));
            auto* row = clone->GetComponent<VexListViewItem>();
            row->Initialize();
            display_.push_back(row);
            clone->SetActive(false);
        }
        ApplyPivot();
    }
}

void VexListView::Start() {
    SetUp();
}

void VexListView::OnEnable() {
    if (!itemTemplate_.empty() && initialized_)
        ApplyPivot();
}

void VexListView::OnDestroy() {
    DetachScrollbar();
}

void VexListView::Update() {
    if (Engine::Scrollbar* scrollbar = scrollbar_.Get()) {
        // A looping list has no ends for the bar to map to, so the bar is shown but cannot be
        // moved. This runs even before SetUp has succeeded.
        const bool want = interactable_ && scrollable_ && !loopList_;
        if (scrollbar->Interactable() != want)
            scrollbar->SetInteractable(want);
    }
    if (!initialized_)
        return;
    UpdateListView();
}

// Cuts the link on both sides: the slot in bindDisplay_ and the row's own index. The row stays
// active, so it can be bound again in the same frame without being switched off and on.
void VexListView::Release(VexListViewItem* row) {
    const std::int32_t j = row->Index();
    if (j >= 0 && j < Count() && bindDisplay_[static_cast<std::size_t>(j)] == row)
        bindDisplay_[static_cast<std::size_t>(j)] = nullptr;
    row->SetIndex(-1);
}

// The order of the steps matters. The position is final before the window is computed, the pool is
// resized before rows are collected, and rows are released before binding so that they can be
// reused at once.
void VexListView::UpdateListView() {
    // 1. The slide.
    if (transTime_ <= TransitionDuration) {
        transTime_ += Engine::Time::DeltaTime();
        // t runs from -1 to 0 over the slide, and the square root turns it into a quarter circle.
        // At 0.125 s the list has covered about 66% of the way, at 0.25 s about 87%, and from 0.5
        // s on exactly all of it.
        const float t = std::min(2 * transTime_, 1.0f) - 1;
        position_ = originPos_ + (targetPos_ - originPos_) * std::sqrt(1 - t * t);
        UpdateScrollBar();
        // Wrapping waits for the end of the slide: while it runs, position_ is recomputed from
        // originPos_ and targetPos_, which a wrap does not shift.
        if (transTime_ > TransitionDuration && loopList_)
            CheckLoopListPosition();
    }

    // 2. The pool settles at the rows one view can show.
    const float step = Step();
    const float viewSize = ViewSize();
    // The extra row covers the case where one row is cut off at the start of the view and another
    // at its end.
    const auto cnt = static_cast<std::int32_t>(std::ceil(viewSize / step + 1));
    CheckObjectPool(cnt);

    // 3, 4. The first data index in the window.
    const std::int32_t count = Count();
    // How far the content has moved past the anchor line, positive towards later rows for both
    // directions.
    const float a = vertical_ ? position_ - anchorOffset_ : anchorOffset_ - position_;
    // The first index stays far enough inside int32 for first + cnt (a position beyond it shows
    // no data anyway).
    const float rows = std::floor(a / step);
    const float limit = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
    // Converting NaN or an out-of-range float to an integer is undefined, hence the finite test
    // and the clamp.
    std::int32_t first = std::isfinite(rows) ? static_cast<std::int32_t>(std::clamp(rows, -limit, limit)) : 0;
    // Before the start of the data the index rounds towards zero. At a = -30 with a step of 110,
    // floor gives -1 and this makes it 0, so the first row is placed 30 after the anchor line.
    if (a < 0)
        first += 1;
    // Offset of the first row from the anchor line, taken from the same first index.
    const float lead = a - static_cast<float>(first) * step;
    // Must follow the computation of lead, which needs the index that belongs to the unwrapped
    // position.
    if (loopList_ && first < 0)
        first += count;
    const bool looping = loopList_ && count > 0;

    // 5. Rows leaving the window are released.
    for (VexListViewItem* row : display_) {
        const std::int32_t j = row->Index();
        if (j < 0)
            continue;
        bool release;
        if (j >= count) {
            release = true;
        } else if (!looping) {
            release = loopList_ || j < first || j >= first + cnt;
        } else {
            const std::int32_t g = ((first % count) + count) % count;
            const std::int32_t e = g + cnt;
            // A window that passes the end of the data continues at index 0, so the rows to
            // release lie between its two parts. With 10 items, cnt 5 and g 8, e is 13: rows 3 to
            // 7 go, while 8, 9, 0, 1 and 2 stay.
            release = e < count ? (j < g || j >= e) : (j < g && j >= e % count);
        }
        if (release)
            Release(row);
    }

    // 6. Free rows, in pool order.
    freeRows_.clear();
    // Besides the rows just released, this picks up those that Remove and Clear set to -1 since
    // the last frame.
    for (VexListViewItem* row : display_)
        if (row->Index() == -1)
            freeRows_.push_back(row);
    std::size_t nextFree = 0;

    auto indexAt = [&](std::int32_t k) -> std::int32_t {
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again: -3 with 10 items becomes 7.
        if (looping)
            return (((first + k) % count) + count) % count;
        return first + k;
    };

    // A looping list shorter than the window shows each item once, at its first place.
    const std::int32_t span = looping ? std::min(cnt, count) : cnt;

    // 7. Binding.
    if (count > 0) {
        for (std::int32_t k = 0; k < span; ++k) {
            const std::int32_t idx = indexAt(k);
            // An index that already has a row keeps it, so a row that stays in view is not bound
            // again while the list scrolls.
            if (idx < 0 || idx >= count || bindDisplay_[static_cast<std::size_t>(idx)] != nullptr)
                continue;
            if (nextFree >= freeRows_.size())
                break;
            VexListViewItem* row = freeRows_[nextFree++];
            // Data, index and owning list are all set before UpdateAppearance, so the row can draw
            // from any of them.
            row->SetBinding(items_[static_cast<std::size_t>(idx)]);
            bindDisplay_[static_cast<std::size_t>(idx)] = row;
            row->SetIndex(idx);
            row->SetParentListView(this);
            // A recycled row may still carry the Selected look of its former item, so the look is
            // set on every binding.
            if (idx == selectedIndex_)
                row->Animator().SetState(VexListViewItem::UIState::Selected);
            else
                row->Animator().SetState(VexListViewItem::UIState::Default);
            row->UpdateAppearance();
            if (!row->GetGameObject()->ActiveSelf())
                row->GetGameObject()->SetActive(true);
        }
    }

    // 8. Placement.
    float h = (vertical_ ? lead : -lead) - anchorOffset_;
    if (count > 0) {
        for (std::int32_t k = 0; k < span; ++k) {
            const std::int32_t idx = indexAt(k);
            if (idx >= 0 && idx < count) {
                if (VexListViewItem* row = bindDisplay_[static_cast<std::size_t>(idx)]) {
                    Engine::RectTransform* rect = row->GetGameObject()->GetRectTransform();
                    const Engine::Vector2 want =
                        vertical_ ? Engine::Vector2{indentation_, h} : Engine::Vector2{h, indentation_};
                    const Engine::Vector2 now = rect->AnchoredPosition();
                    const float dx = want.x - now.x, dy = want.y - now.y;
                    if (dx * dx + dy * dy >= MinimumMovedSqr) {
                        rect->SetAnchoredPosition(want);
                        // Passes the row's place as a fraction of the view. In a vertical list
                        // with anchorOffset_ 0 and a view of 400, h = -100 gives 0.25.
                        row->AdjustAppearance(-(h - anchorOffset_) / viewSize);
                    }
                }
            }
            // Advances for slots without data too, so the rows after them keep their places.
            h += vertical_ ? -step : step;
        }
    }

    // 9. Free rows left unbound are hidden.
    for (std::size_t i = nextFree; i < freeRows_.size(); ++i)
        if (freeRows_[i]->GetGameObject()->ActiveSelf())
            freeRows_[i]->GetGameObject()->SetActive(false);
}

// Shifts the position by whole periods, which leaves the picture unchanged because indices repeat
// after count rows. A vertical list ends between one and three periods, a horizontal one between
// minus three and minus one. With a period of 1000, a vertical 200 becomes 1200 and 3400 becomes
// 2400. An empty list has period 0 and keeps its position.
void VexListView::CheckLoopListPosition() {
    if (!loopList_)
        return;
    const float period = Step() * static_cast<float>(items_.size());
    if (period > 0 && std::isfinite(position_)) {
        // Far positions lose whole periods exactly first: once a float step exceeds the period,
        // adding or subtracting it no longer moves the position at all.
        if (std::abs(position_) > 8 * period)
            position_ = std::fmod(position_, period);
        if (vertical_) {
            while (position_ < period)
                position_ += period;
            while (position_ > 3 * period)
                position_ -= period;
        } else {
            while (position_ < -3 * period)
                position_ += period;
            while (position_ > -period)
                position_ -= period;
        }
    }
    UpdateScrollBar();
}

// Starts a slide from the current position to targetPos_, which the caller must have set. A target
// outside the bounds is pulled back, so a list dragged too far returns when released.
void VexListView::CheckPosition(bool noTransition) {
    originPos_ = position_;
    if (!loopList_) {
        float min = 0, max = 0;
        GetPositionBoundary(min, max);
        // std::clamp needs its lower bound not to exceed the upper one. Negative spacing or
        // padding can break that, so the upper bound is raised to min if necessary.
        targetPos_ = std::clamp(targetPos_, min, std::max(min, max));
    }
    transTime_ = 0;
    if (noTransition) {
        position_ = targetPos_;
        UpdateScrollBar();
        transTime_ = TransitionDuration;
    }
}

void VexListView::SlideTo(float p, bool withoutTransition, bool clampPosition) {
    SetUp();
    if (!std::isfinite(p))
        return;
    if (loopList_) {
        // Brings position_ into its usual range of periods first, since the candidates tried below
        // cover just that range.
        CheckLoopListPosition();
        const float period = Step() * static_cast<float>(items_.size());
        if (period > 0) {
            // Whole periods off exactly first, as for the position (the candidates below start
            // at p, so a far p would also take endless steps towards the window).
            if (std::abs(p) > 8 * period) {
                // fmod keeps the sign, so the result may need one more period to land on the
                // list's side of zero. With a period of 1000, a vertical p of -8400 becomes -400
                // and then 600.
                p = std::fmod(p, period);
                if (vertical_ && p <= 0)
                    p += period;
                else if (!vertical_ && p >= 0)
                    p -= period;
            }
            float best = p;
            if (vertical_) {
                while (p > period)
                    p -= period;
                best = p;
                // Tries the equivalent places one period apart and takes the nearest, so the slide
                // goes the short way round. With a period of 1000, position 2900 and p 100, the
                // candidates 1100, 2100 and 3100 follow, and 3100 wins with a distance of 200.
                for (float candidate = p; candidate < 3 * period;) {
                    candidate += period;
                    if (std::abs(candidate - position_) < std::abs(best - position_))
                        best = candidate;
                }
            } else {
                while (p < -period)
                    p += period;
                best = p;
                for (float candidate = p; candidate > -3 * period;) {
                    candidate -= period;
                    if (std::abs(candidate - position_) < std::abs(best - position_))
                        best = candidate;
                }
            }
            p = best;
        }
    }
    // A looping list has no bounds to clamp to.
    if (clampPosition && !loopList_) {
        float min = 0, max = 0;
        GetPositionBoundary(min, max);
        p = std::clamp(p, min, std::max(min, max));
    }
    originPos_ = position_;
    targetPos_ = p;
    transTime_ = 0;
    if (withoutTransition) {
        position_ = p;
        UpdateScrollBar();
        transTime_ = TransitionDuration;
    }
}

void VexListView::SlideToTop(bool withoutTransition) {
    SetUp();
    float min = 0, max = 0;
    GetPositionBoundary(min, max);
    // The target is a bound itself, so clamping is switched off. SetUp has to come before the
    // bounds are read because they depend on its measures.
    SlideTo(min, withoutTransition, false);
}

void VexListView::SlideToBottom(bool withoutTransition) {
    SetUp();
    float min = 0, max = 0;
    GetPositionBoundary(min, max);
    SlideTo(max, withoutTransition, false);
}

// The value is not clamped. If a slide is running, its next step overwrites the value.
void VexListView::SetPosition(float position) {
    if (!std::isfinite(position))
        return;
    position_ = position;
    UpdateScrollBar();
}

float VexListView::GetItemPosition(std::int32_t index) {
    SetUp();
    return startPadding_ + Step() * static_cast<float>(index);
}

void VexListView::HandleBeginDrag(Engine::PointerEventData& eventData) {
    if (!scrollable_)
        return;
    transTime_ = TransitionDuration;
    // The position and pointer at the start stay fixed for the whole drag. HandleDrag adds the
    // total movement to them, so rounding errors do not build up from event to event.
    orPos_ = position_;
    startPos_ = eventData.Position;
    watch_.Restart();
}

void VexListView::HandleDrag(Engine::PointerEventData& eventData) {
    if (!scrollable_)
        return;
    const Engine::Vector2 moved{eventData.Position.x - startPos_.x, eventData.Position.y - startPos_.y};
    position_ = orPos_ + (vertical_ ? moved.y : moved.x);
    UpdateScrollBar();
}

void VexListView::HandleEndDrag(Engine::PointerEventData& eventData) {
    if (!scrollable_)
        return;
    // Read before HandleDrag, so the time spent there does not count towards the drag.
    const std::int64_t elapsedNs = watch_.ElapsedNanoseconds();
    HandleDrag(eventData);
    // A release within the same millisecond as the press counts as one millisecond.
    const auto ms = std::max<std::int64_t>(elapsedNs / 1'000'000, 1);
    const float reference = vertical_ ? 1080.0f : 1920.0f;
    const int screenSize = vertical_ ? Engine::Platform::ScreenHeight() : Engine::Platform::ScreenWidth();
    // Scales the throw with the screen: a vertical list on a screen 2160 high gets 0.5. An unknown
    // size of 0 leaves it unscaled.
    const float scale = screenSize > 0 ? reference / static_cast<float>(screenSize) : 1.0f;
    const Engine::Vector2 moved{eventData.Position.x - startPos_.x, eventData.Position.y - startPos_.y};
    const float along = vertical_ ? moved.y : moved.x;
    const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
    // The full length of the movement, including the part across the axis, with the sign of the
    // part along it.
    const float d = scale * (along >= 0 ? length : -length);
    // Has to precede the target, which is computed relative to the position and would otherwise be
    // whole periods off.
    CheckLoopListPosition();
    // Average speed over the whole drag, carried on for 0.3 s. A move of 200 in 400 ms at scale 1
    // is 500 per second and adds 150.
    targetPos_ = position_ + d / (static_cast<float>(ms) / 1000.0f) * 0.3f;
    CheckPosition(false);
    onScrollDone_.Invoke();
}

void VexListView::HandleScroll(Engine::PointerEventData& eventData) {
    if (!scrollable_)
        return;
    CheckLoopListPosition();
    const float delta = vertical_ ? eventData.ScrollDelta.y : eventData.ScrollDelta.x;
    // Measured from the current position, not from the old target, so quick wheel steps do not add
    // up in full. A delta of 1 at sensitivity 300 moves the target back by 600.
    targetPos_ = position_ - delta * mouseScrollSensitivity_ * 2;
    CheckPosition(false);
    onScrollDone_.Invoke();
}

void VexListView::UpdateScrollBar() {
    Engine::Scrollbar* scrollbar = scrollbar_.Get();
    if (scrollbar == nullptr || numbScrollBarUpdate_ || !initialized_)
        return;
    // Writing the value can raise OnValueChanged, and this flag makes UpdatePositionByScrollBar
    // ignore that echo.
    numbScrollBarChanges_ = true;
    float min = 0, max = 0;
    GetPositionBoundary(min, max);
    const float range = max - min;
    // A zero range would be divided by below, so such a list shows a full bar, as does a looping
    // one.
    if (range == 0 || loopList_) {
        scrollbar->SetValue(0);
        scrollbar->SetSize(1);
    } else {
        scrollbar->SetValue(std::clamp((position_ - min) / range, 0.0f, 1.0f));
        // The handle shrinks as the range grows, down to 0 at five views. With a view of 400, a
        // range of 1000 gives 0.5.
        scrollbar->SetSize(1 - std::min(range / (5 * ViewSize()), 1.0f));
    }
    numbScrollBarChanges_ = false;
}

void VexListView::UpdatePositionByScrollBar() {
    Engine::Scrollbar* scrollbar = scrollbar_.Get();
    if (numbScrollBarChanges_ || scrollbar == nullptr)
        return;
    // Keeps CheckLoopListPosition from writing back to the bar while the bar itself is setting the
    // position.
    numbScrollBarUpdate_ = true;
    const float v = scrollbar->Value();
    CheckLoopListPosition();
    float min = 0, max = 0;
    GetPositionBoundary(min, max);
    // Setting both values replaces any running slide, so the list follows the bar directly. With
    // bounds of -30 and 1800, a value of 0.25 gives 427.5.
    targetPos_ = position_ = min + v * (max - min);
    CheckPosition(false);
    numbScrollBarUpdate_ = false;
}

// items_ and bindDisplay_ grow and shrink together, so a valid data index is valid in both. The
// null slot means no row shows the item yet.
void VexListView::AddItem(VexListItemData data) {
    SetUp();
    items_.push_back(std::move(data));
    bindDisplay_.push_back(nullptr);
}

VexListViewItem* VexListView::RowOf(std::int32_t index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return bindDisplay_[static_cast<std::size_t>(index)];
}

void VexListView::UpdateItem(std::int32_t index, VexListItemData newItem) {
    SetUp();
    if (index < 0 || index >= Count())
        return;
    // The row is served before the move into items_, after which newItem may no longer hold its
    // data.
    if (VexListViewItem* row = RowOf(index)) {
        row->SetBinding(newItem);
        row->UpdateAppearance();
    }
    items_[static_cast<std::size_t>(index)] = std::move(newItem);
}

bool VexListView::Remove(std::int32_t index) {
    SetUp();
    if (index < 0 || index >= Count())
        return false;
    // Rows behind the removed item take the index their data will have after the erase below. The
    // item's own row becomes free and is rebound or hidden on the next update.
    for (VexListViewItem* row : display_) {
        if (row->Index() == index)
            row->SetIndex(-1);
        else if (row->Index() > index)
            row->SetIndex(row->Index() - 1);
    }
    const VexListItemData removed = items_[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < itemTracker_.size();) {
        // Dropping the tracker tells a Select that is waiting for its OnSelect to return that its
        // item is gone, so it does not store an index. Select(-1) returns before it adds a
        // tracker, so this loop's vector is not changed by the call.
        if (itemTracker_[i]->ItemData == removed) {
            if (selectedIndex_ != -1)
                Select(-1, false);
            itemTracker_.erase(itemTracker_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // If OnSelect for item 5 removes item 2, the tracker drops to 4 and Select stores 4.
    for (auto& tracker : itemTracker_)
        if (tracker->Value > index)
            --tracker->Value;
    // Only a selection in progress follows its item (through its tracker); SelectedIndex itself
    // stays as it is, and may then designate another item or none.
    items_.erase(items_.begin() + index);
    bindDisplay_.erase(bindDisplay_.begin() + index);
    CheckLoopListPosition();
    // Ends a running slide at the current position. If the shorter content no longer reaches that
    // far, CheckPosition slides back to the new bound.
    targetPos_ = position_;
    CheckPosition(false);
    return true;
}

bool VexListView::Remove(const VexListItemData& data) {
    const auto found = std::find(items_.begin(), items_.end(), data);
    if (found == items_.end())
        return false;
    return Remove(static_cast<std::int32_t>(found - items_.begin()));
}

void VexListView::Clear() {
    // With its tracker gone, a Select in progress stores nothing once its OnSelect returns.
    itemTracker_.clear();
    SetUp();
    for (VexListViewItem* row : display_)
        row->SetIndex(-1);
    // A list that is not interactable ignores this and keeps its SelectedIndex, designating no data.
    Select(-1, false);
    bindDisplay_.clear();
    items_.clear();
    CheckLoopListPosition();
    targetPos_ = position_;
    CheckPosition(false);
}

void VexListView::Select(std::int32_t index, bool dontCall) {
    Select(index, dontCall, nullptr);
}

// OnSelect may add, remove or select items, so the final index is read from a tracker after the
// call and not from the argument. A Select made inside OnSelect finishes first, and the outer one
// then stores its own index over it.
void VexListView::Select(std::int32_t index, bool dontCall, Engine::PointerEventData* pointerEvent) {
    SetUp();
    if (!interactable_)
        return;
    // RowOf gives null for -1, for an index outside the data and for an item scrolled out of view,
    // so there is a look to reset just when a row shows the old selection.
    if (VexListViewItem* previous = RowOf(selectedIndex_))
        previous->Animator().Transition(VexListViewItem::UIState::Default);
    if (index < 0 || index >= Count()) {
        selectedIndex_ = index;
        return;
    }
    auto tracker = std::make_shared<ItemTracker>(ItemTracker{items_[static_cast<std::size_t>(index)], index});
    itemTracker_.push_back(tracker);
    if (VexListViewItem* row = RowOf(index)) {
        row->Animator().Transition(VexListViewItem::UIState::Selected);
        if (!dontCall)
            row->OnSelect(pointerEvent);
    } else if (!dontCall && tempDisplay_ != nullptr) {
        tempDisplay_->SetBinding(items_[static_cast<std::size_t>(index)]);
        tempDisplay_->SetParentListView(this);
        tempDisplay_->SetIndex(index);
        tempDisplay_->OnSelect(pointerEvent);
    }
    // Looks for this very tracker by pointer, so another selection of the same item cannot be
    // mistaken for it. If Remove or Clear has dropped it, selectedIndex_ stays as they left it.
    const auto found = std::find(itemTracker_.begin(), itemTracker_.end(), tracker);
    if (found != itemTracker_.end()) {
        selectedIndex_ = tracker->Value;
        itemTracker_.erase(found);
    }
}

// The vector is a copy, but the rows still belong to the pool, so a pointer must not be kept past
// a later shrink of the pool.
std::vector<VexListViewItem*> VexListView::GetDisplayingItems() const {
    return display_;
}

void VexListView::RefreshItemAppearance() {
    for (VexListViewItem* row : display_)
        if (row->GetGameObject()->ActiveSelf())
            row->UpdateAppearance();
}

std::int32_t VexListView::FindItemIndex(const std::function<bool(const VexListItemData&)>& match) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (match(items_[i]))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t VexListView::FindItemLastIndex(const std::function<bool(const VexListItemData&)>& match) const {
    // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and
    // an empty list skips the loop.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (match(items_[i]))
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace Tweska::Core
