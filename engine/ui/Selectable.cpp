// Selectable widgets: state transitions, pointer and selection tracking, navigation.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Keeps a widget's pointer, selection and interactable flags and turns them into one visible
// state. The event handlers set a flag and call EvaluateAndTransition, which picks the state
// through CurrentSelectionState and hands it to DoStateTransition; a tint fade is passed on to the
// graphic, while a scale change is stepped by Update. The widgets share one list, created on first
// use: OnEnable adds to it, OnDisable and the destructor remove from it, and FindSelectable
// searches it for arrow-key moves. An override of OnEnable or OnDisable has to call the version
// here, or the list and the flags go stale.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> all;
    return all;
}

// The point on the rectangle's edge in a local direction, in world space.
Vector3 EdgePoint(const RectTransform* rt, Vector3 localDirection) {
    const Rect r = rt->GetRect();
    Vector2 d{localDirection.x, localDirection.y};
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    // Dividing by the larger component pushes the direction out to a side of the rectangle: on a
    // 200 by 100 rectangle centred at 0, (0.6, 0.8) becomes (0.75, 1) and gives the point (75, 50)
    // on the top edge. A direction with no x or y part skips this and gives the centre.
    if (m > 0)
        d = d / m;
    const Vector2 p = r.Center() + Vector2::Scale(d, r.Size() * 0.5f);
    return rt->TransformPoint({p.x, p.y, 0});
}

// Uses the rectangle's centre and not the transform's position, because the pivot need not lie in
// the middle.
Vector3 CenterOf(const RectTransform* rt) {
    const Vector2 c = rt->GetRect().Center();
    return rt->TransformPoint({c.x, c.y, 0});
}
} // namespace

Selectable::Selectable() = default;

// The list holds raw pointers, so none may outlive its widget. Erasing is a no-op when OnDisable
// has already removed it.
Selectable::~Selectable() {
    std::erase(Registry(), this);
}

// This is the live list, not a copy: enabling or disabling a widget while looping over it
// invalidates the iterators.
const std::vector<Selectable*>& Selectable::AllSelectables() {
    return Registry();
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on)
        return;
    interactable_ = on;
    // A widget that can no longer be used gives up the selection, but only if the event system
    // still has this object selected; another object's selection is left alone.
    if (!on && hasSelection_)
        if (EventSystem* es = EventSystem::Current();
            es && es->CurrentSelectedGameObject() == GetGameObject())
            es->SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject());
}

// Like the colour, scale and graphic setters below, this applies the current state at once without
// a fade. On an inactive object nothing is shown yet; OnEnable does that later.
void Selectable::SetTransitionMode(SelectableTransition transition) {
    transition_ = transition;
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::SetScales(const ScaleBlock& scales) {
    scales_ = scales;
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    DoStateTransition(CurrentSelectionState(), true);
}

Transform* Selectable::ScaleTarget() const {
    if (Transform* t = scaleTarget_.Get())
        return t;
    return GetTransform();
}

// The new target is first scaled by the next transition, or by the next Update if one is running,
// since both look the target up afresh.
void Selectable::SetScaleTarget(Transform* target) {
    scaleTarget_ = target;
}

RectTransform* Selectable::GetRectTransform() const {
    return GetGameObject() ? GetGameObject()->GetRectTransform() : nullptr;
}

// The order of the tests is the precedence: disabled, pressed, selected, highlighted, normal.
// Pressed has to come before selected because a left press usually selects the widget too, and the
// pressed look would otherwise not show. After the release the widget looks selected even with the
// pointer still over it.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown_)
        return SelectionState::Pressed;
    if (hasSelection_)
        return SelectionState::Selected;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition() {
    // Events that reach a disabled widget still update its flags but must not replace the normal
    // look that OnDisable left.
    if (IsActiveAndEnabled())
        DoStateTransition(CurrentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Tests the object and not the component's enabled flag, so OnDisable can still show the
    // normal state when just the component is switched off.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy())
        return;
    switch (transition_) {
    case SelectableTransition::None:
        break;
    case SelectableTransition::ColorTint: {
        Graphic* g = targetGraphic_.Get();
        if (!g)
            break;
        Color tint = colors_.normal;
        switch (state) {
        case SelectionState::Normal:
            tint = colors_.normal;
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlighted;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressed;
            break;
        case SelectionState::Selected:
            tint = colors_.selected;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabled;
            break;
        }
        g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
        break;
    }
    case SelectableTransition::Scale: {
        float target = scales_.normal;
        switch (state) {
        case SelectionState::Normal:
            target = scales_.normal;
            break;
        case SelectionState::Highlighted:
            target = scales_.highlighted;
            break;
        case SelectionState::Pressed:
            target = scales_.pressed;
            break;
        case SelectionState::Selected:
            target = scales_.selected;
            break;
        case SelectionState::Disabled:
            target = scales_.disabled;
            break;
        }
        Transform* t = ScaleTarget();
        if (!t)
            break;
        // A duration of zero or less is applied here directly, which also keeps Update from
        // dividing by it. Clearing scaling_ stops a running transition from overwriting the
        // result.
        if (instant || scales_.duration <= 0) {
            scaling_ = false;
            t->SetLocalScale({target, target, t->LocalScale().z});
        } else {
            // Starts from the present scale, so an interrupted transition does not jump: pressed
            // at 1.02 on the way to 1.05, the widget shrinks from 1.02 to 0.95. The x scale stands
            // for both x and y; z is kept.
            scaleFrom_ = t->LocalScale().x;
            scaleTo_ = target;
            scaleElapsed_ = 0;
            scaleDuration_ = scales_.duration;
            scaling_ = scaleFrom_ != scaleTo_;
        }
        break;
    }
    }
}

void Selectable::Update() {
    // Polls for changes that came without a call to OnCanvasGroupChanged. The two values differ
    // here, so flipping the stored one makes it equal to the current answer.
    if (lastInteractable_ != IsInteractable()) {
        lastInteractable_ = !lastInteractable_;
        EvaluateAndTransition();
    }
    if (!scaling_)
        return;
    // Unscaled time keeps the transition running while the game's time scale is zero.
    scaleElapsed_ += Time::UnscaledDeltaTime();
    // With a duration of 0.1 s, 0.025 s into a change from 1 to 1.05 gives k = 0.25 and a scale of
    // 1.0125. The clamp makes a long last frame end on the target instead of past it.
    const float k = Mathf::Clamp01(scaleElapsed_ / scaleDuration_);
    const float s = Mathf::LerpUnclamped(scaleFrom_, scaleTo_, k);
    if (Transform* t = ScaleTarget())
        t->SetLocalScale({s, s, t->LocalScale().z});
    scaling_ = k < 1;
}

void Selectable::OnCanvasGroupChanged() {
    // Stored first, so that the next Update sees no difference and does not start the same
    // transition again.
    lastInteractable_ = IsInteractable();
    EvaluateAndTransition();
}

void Selectable::Select() {
    EventSystem* es = EventSystem::Current();
    // A request made while the event system is in the middle of changing the selection is dropped.
    if (!es || es->AlreadySelecting())
        return;
    es->SetSelectedGameObject(GetGameObject());
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise the one on the same object is tinted.
    if (!targetGraphic_.IsSet())
        targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    // The object can already be the selected one when this component is enabled, so the flag is
    // read from the event system and does not wait for OnSelect.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetGameObject())
        hasSelection_ = true;
    lastInteractable_ = IsInteractable();
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::OnDisable() {
    // Leaves the list before the selection is cleared, so FindSelectable can no longer offer this
    // widget to code that reacts to the change.
    std::erase(Registry(), this);
    // A press or hover left set here would show up again in OnEnable, which derives the state from
    // these flags.
    pointerInside_ = pointerDown_ = false;
    scaling_ = false;
    if (EventSystem* es = EventSystem::Current();
        es && hasSelection_ && es->CurrentSelectedGameObject() == GetGameObject() && !es->AlreadySelecting())
        es->SetSelectedGameObject(nullptr);
    hasSelection_ = false;
    // Normal is passed outright and not computed, so a widget that is not interactable does not
    // keep its disabled look after this.
    DoStateTransition(SelectionState::Normal, true);
}

// A new parent can bring other canvas groups with it, so the interactable answer is worked out
// again.
void Selectable::OnTransformParentChanged() {
    OnCanvasGroupChanged();
}

Selectable* Selectable::FindSelectable(Vector3 direction) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return nullptr;
    direction = direction.Normalized();
    // The direction is in world space, but the edge point is found in the rectangle's own axes.
    const Vector3 local = rt->Rotation().Inverse() * direction;
    const Vector3 from = EdgePoint(rt, local);
    Selectable* best = nullptr;
    float bestScore = -1;
    for (Selectable* s : Registry()) {
        if (s == this || !s->IsInteractable() || s->navigation_.mode == NavigationMode::None)
            continue;
        const RectTransform* other = s->GetRectTransform();
        if (!other)
            continue;
        const Vector3 towards = CenterOf(other) - from;
        // Candidates level with the starting edge or behind it are dropped. This also keeps the
        // distance below from being zero.
        const float along = Vector3::Dot(direction, towards);
        if (along <= 0)
            continue;
        // Straight ahead and near scores highest: the cosine over the distance.
        const float score = along / towards.SqrMagnitude();
        // A widget 100 units straight ahead scores 100 / 10000 = 0.01 and beats one at 60 ahead
        // and 60 aside, with 60 / 7200 = 0.0083, though that one is closer. On a tie the widget
        // enabled earlier wins.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// Explicit mode returns the given widget without a search or an interactable test. Otherwise left
// means the widget's own left, so the direction turns with its rotation. The right, up and down
// versions work the same way.
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation_.mode == NavigationMode::Explicit)
        return navigation_.selectOnLeft.Get();
    if (navigation_.mode == NavigationMode::Horizontal || navigation_.mode == NavigationMode::Automatic)
        return FindSelectable(GetTransform()->Rotation() * Vector3{-1, 0, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == NavigationMode::Explicit)
        return navigation_.selectOnRight.Get();
    if (navigation_.mode == NavigationMode::Horizontal || navigation_.mode == NavigationMode::Automatic)
        return FindSelectable(GetTransform()->Rotation() * Vector3{1, 0, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == NavigationMode::Explicit)
        return navigation_.selectOnUp.Get();
    if (navigation_.mode == NavigationMode::Vertical || navigation_.mode == NavigationMode::Automatic)
        return FindSelectable(GetTransform()->Rotation() * Vector3{0, 1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == NavigationMode::Explicit)
        return navigation_.selectOnDown.Get();
    if (navigation_.mode == NavigationMode::Vertical || navigation_.mode == NavigationMode::Automatic)
        return FindSelectable(GetTransform()->Rotation() * Vector3{0, -1, 0});
    return nullptr;
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
    // With no target, or a target that is disabled, the selection stays where it is.
    if (target && target->IsActiveAndEnabled() && eventData.GetEventSystem())
        eventData.GetEventSystem()->SetSelectedGameObject(target->GetGameObject(), &eventData);
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.MoveDir) {
    case MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight());
        break;
    case MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left)
        return;
    if (IsInteractable() && navigation_.mode != NavigationMode::None)
        if (EventSystem* es = eventData.GetEventSystem())
            es->SetSelectedGameObject(GetGameObject(), &eventData);
    // Set even when the widget is not interactable; the disabled state outranks it, and a widget
    // that becomes interactable while held then shows as pressed.
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left)
        return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

} // namespace Engine
