// The event system: pointers, enter and exit, presses, clicks, drags, scrolls, selection and navigation.
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>

namespace Engine {

namespace {

// Enabled event systems and raycasters register themselves in shared lists, and one frame hook
// runs the front system's Process. Process first refreshes the hover under a resting mouse, then
// replays the frame's events in order through MouseEvent and TouchEvent, and handles keys last, so
// a press that changes the selection decides where that frame's keys go. Both pointer paths
// raycast first, then update enter and exit through HandleEnterExit, and then use Press,
// ProcessDrag and Release. These share one PointerEventData per pointer, which carries the press,
// click and drag targets from one event to the next.
struct Registry {
    std::vector<EventSystem*> systems;
    std::vector<BaseRaycaster*> raycasters;
    bool hookInstalled = false;
};

// A function-local static is built on the first call, so registration doesn't depend on the
// initialization order of globals in other source files.
Registry& State() {
    static Registry registry;
    return registry;
}

// Runs on each OnEnable but adds the hook once; a second hook would process the same frame's
// events twice. The lambda captures nothing and looks up Current() when it runs, so it follows
// changes of the current system and does nothing when none is enabled.
void InstallHook() {
    auto& s = State();
    if (s.hookInstalled)
        return;
    s.hookInstalled = true;
    PlayerLoop::AddHook(FramePhase::Input, EventSystem::HookOrder, [] {
        if (EventSystem* current = EventSystem::Current())
            current->Process();
    });
}

// Strict ordering for the sort, front-most first: the first differing key decides. Overlay hits
// beat camera hits, and camera depth is compared only between two non-overlay hits. For example,
// sorting order 5 beats order 2 in the same layer, however much nearer the second hit is. Distance
// is the last key and the only one where the smaller value wins.
bool RanksBefore(const RaycastResult& a, const RaycastResult& b) {
    if (a.Overlay != b.Overlay)
        return a.Overlay;
    if (!a.Overlay && a.CameraDepth != b.CameraDepth)
        return a.CameraDepth > b.CameraDepth;
    if (a.SortingLayer != b.SortingLayer)
        return a.SortingLayer > b.SortingLayer;
    if (a.SortingOrder != b.SortingOrder)
        return a.SortingOrder > b.SortingOrder;
    if (a.Depth != b.Depth)
        return a.Depth > b.Depth;
    return a.Distance < b.Distance;
}

} // namespace

GameObject* BaseEventData::SelectedObject() const {
    return system_ ? system_->CurrentSelectedGameObject() : nullptr;
}

// Follows the latest raycast, so the answer can change while a button is held. The result is
// nullptr both when there is no raycaster and when the raycaster itself reports no camera.
const Camera* PointerEventData::EnterEventCamera() const {
    const BaseRaycaster* r = PointerCurrentRaycast.Raycaster.Get();
    return r ? r->EventCamera() : nullptr;
}

// Reads the raycast stored by Press, so it stays the same through a drag that leaves the first
// canvas. Release doesn't clear it; it holds until the next press.
const Camera* PointerEventData::PressEventCamera() const {
    const BaseRaycaster* r = PointerPressRaycast.Raycaster.Get();
    return r ? r->EventCamera() : nullptr;
}

// --- BaseRaycaster ---

const std::vector<BaseRaycaster*>& BaseRaycaster::All() {
    return State().raycasters;
}

// The order of enabling matters: RaycastAll asks raycasters in this order and its stable sort
// keeps it for hits that tie on all keys.
void BaseRaycaster::OnEnable() {
    State().raycasters.push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase(State().raycasters, this);
}

// --- EventSystem ---

struct EventSystem::Pointer {
    // The event data is bound to its system here, which is what lets SelectedObject() answer
    // inside handlers.
    explicit Pointer(EventSystem* system) : data(system) {}
    PointerEventData data;
    bool pressed = false;
};

EventSystem::EventSystem() = default;

// Also removes a system that is still listed, so Current() can't return a destroyed object;
// erasing one that OnDisable already removed does nothing.
EventSystem::~EventSystem() {
    std::erase(State().systems, this);
}

EventSystem* EventSystem::Current() {
    auto& s = State();
    return s.systems.empty() ? nullptr : s.systems.front();
}

// Moves the system to the front and keeps the others in their order. One that isn't in the list,
// such as a disabled system or nullptr, changes nothing.
void EventSystem::SetCurrent(EventSystem* system) {
    auto& list = State().systems;
    auto it = std::find(list.begin(), list.end(), system);
    if (it == list.end())
        return;
    list.erase(it);
    list.insert(list.begin(), system);
}

// Appending leaves an already enabled system current; this one takes over when those before it are
// disabled or SetCurrent moves it forward.
void EventSystem::OnEnable() {
    InputSystem::Install();
    InstallHook();
    State().systems.push_back(this);
    hoverPending_ = true;
}

// Presses and hovers are ended while the system is still registered, so handlers called from
// CancelAll can still find it through Current() if it was the current one.
void EventSystem::OnDisable() {
    CancelAll();
    std::erase(State().systems, this);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("Attempting to select '{}' while already selecting an object",
                   selected ? selected->Name() : std::string("nothing"));
        return;
    }
    // Selecting the same object again sends no events. Clearing an empty selection also ends here,
    // so callers needn't check first.
    if (selected == selected_.Get())
        return;
    selecting_ = true;
    BaseEventData plain(this);
    BaseEventData& data = eventData ? *eventData : plain;
    // The reference changes between the two events: OnDeselect still sees the old object as the
    // current selection, while OnSelect already sees the new one. The selecting_ flag covers both
    // calls, so neither handler can start another change.
    if (GameObject* old = selected_.Get())
        ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
    selected_ = selected;
    if (selected)
        ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

// Hover is tracked on the left mouse pointer for the whole mouse, so ask with its id; the right
// and middle pointers don't get a PointerEnter. An unknown id gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->data.PointerId == pointerId)
            return p->data.PointerEnter.IsAlive();
    return false;
}

// Don't keep the returned pointer across frames: a finger's record is destroyed and replaced when
// its touch ends.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->data.PointerId == pointerId)
            return &p->data;
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    const std::vector<BaseRaycaster*>& raycasters = BaseRaycaster::All();
    // Indexing with a fresh size() stays valid if a Raycast call enables another raycaster and the
    // list reallocates; iterators would not.
    for (std::size_t i = 0; i < raycasters.size(); ++i)
        if (raycasters[i]->IsActiveAndEnabled())
            raycasters[i]->Raycast(pointer, results);
    std::stable_sort(results.begin(), results.end(), RanksBefore);
}

// Finds or creates the record; button is used only on creation. Records are held by unique_ptr, so
// a returned reference survives growth of pointers_. MouseEvent depends on this when it fetches
// three in a row.
EventSystem::Pointer& EventSystem::GetPointer(int id, PointerButton button) {
    for (auto& p : pointers_)
        if (p->data.PointerId == id)
            return *p;
    pointers_.push_back(std::make_unique<Pointer>(this));
    Pointer& p = *pointers_.back();
    p.data.PointerId = id;
    p.data.Button = button;
    return p;
}

void EventSystem::ForgetPointer(int id) {
    std::erase_if(pointers_, [id](const std::unique_ptr<Pointer>& p) { return p->data.PointerId == id; });
}

// Uses the shared hits_ buffer to avoid an allocation per raycast; its contents last only until
// the next call. With no hits the stored result is reset, so HitObject no longer names the
// previous object.
void EventSystem::UpdateRaycast(PointerEventData& data) {
    RaycastAll(data, hits_);
    data.PointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

// Moves the hover from PointerEnter to newEnter, where nullptr means over nothing. Going from
// Panel/A/Label to Panel/B sends exit to Label and A, then enter to B; Panel gets neither because
// it is the common parent.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* current = data.PointerEnter.Get();
    // Leaving everything (or the hovered object is gone): every hovered object gets its exit.
    if (!newEnter || !current) {
        // Works on a copy because exit handlers may cause changes to Hovered. Walking it backwards
        // sends exits from the innermost object outwards.
        const std::vector<Ref<GameObject>> hovered = data.Hovered;
        data.Hovered.clear();
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (GameObject* go = it->Get())
                ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
        if (!newEnter) {
            data.PointerEnter.Reset();
            return;
        }
        // The old object is gone but there is a new one: with no common parent to stop at, the new
        // object and all its parents get an enter.
        current = nullptr;
    }
    if (current == newEnter)
        return;
    // The lowest object that both the old and the new one are in keeps its hover.
    Transform* common = nullptr;
    if (current)
        for (Transform* t = current->GetTransform(); t && !common; t = t->Parent())
            if (newEnter->GetTransform()->IsChildOf(t))
                common = t;
    if (current) {
        for (Transform* t = current->GetTransform(); t && t != common; t = t->Parent()) {
            GameObject* go = t->GetGameObject();
            ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
            // Dead references are dropped in the same pass, since no later exit could be delivered
            // to them.
            std::erase_if(data.Hovered,
                          [go](const Ref<GameObject>& h) { return h.Get() == go || !h.IsAlive(); });
        }
    }
    // Set after the exits and before the enters, so exit handlers still read the old object here
    // and enter handlers the new one.
    data.PointerEnter = newEnter;
    std::vector<GameObject*> entered;
    for (Transform* t = newEnter->GetTransform(); t && t != common; t = t->Parent())
        entered.push_back(t->GetGameObject());
    // Parents first, so that a hover list reads from the outside in.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        ExecuteEvents::Execute(*it, data, &IPointerEnterHandler::OnPointerEnter);
        data.Hovered.emplace_back(*it);
    }
}

// Only clears, never selects; selecting is left to handlers. Pressing a child of the selected
// object finds that object as the handler and keeps the selection, while pressing empty space
// finds nullptr and clears it.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != selected_.Get())
        SetSelectedGameObject(nullptr, &data);
}

// Starts a press on whatever the latest raycast found, so callers must run UpdateRaycast first.
// The state is reset before any handler runs, but PointerPress and ClickCount are set after
// OnPointerDown, which therefore still sees their earlier values.
void EventSystem::Press(PointerEventData& data, double time) {
    GameObject* hit = data.PointerCurrentRaycast.HitObject.Get();
    data.EligibleForClick = true;
    data.Delta = {};
    data.Dragging = false;
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PointerPressRaycast = data.PointerCurrentRaycast;
    // Must come before the down event: a down handler that selects its own object would otherwise
    // lose that selection at once.
    DeselectIfSelectionChanged(hit, data);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit, data, &IPointerDownHandler::OnPointerDown);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // An object that handles clicks but not downs still becomes the press target, so it can get
    // the up event and count multi-clicks.
    if (!pressed)
        pressed = clickHandler;
    // The time is measured from the previous press, not the first. Presses on one object at 1.00,
    // 1.25 and 1.60 seconds count 1, 2 and then 1, because 0.25 is below 0.3 and 0.35 is not.
    // LastPress is written by Release, so a press without a target restarts at 1.
    if (pressed && pressed == data.LastPress.Get() && time - data.ClickTime < MultiClickTime)
        ++data.ClickCount;
    else
        data.ClickCount = 1;
    data.ClickTime = time;
    data.PointerPress = pressed;
    data.RawPointerPress = hit;
    data.PointerClick = clickHandler;
    data.PointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Comes after UseDragThreshold was set to true, so a handler that clears it affects this press
    // alone.
    if (GameObject* drag = data.PointerDrag.Get())
        ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, click, drop and end drag in that order. A cancelled release leaves out click and drop
// but still sends up and end drag, so handlers can undo their pressed or dragging state.
void EventSystem::Release(PointerEventData& data, bool cancelled) {
    GameObject* hit = data.PointerCurrentRaycast.HitObject.Get();
    if (GameObject* pressed = data.PointerPress.Get())
        ExecuteEvents::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The handlers are compared, not the raw hits: pressing a button's icon and releasing on its
    // label is still a click on the button.
    if (!cancelled && data.EligibleForClick && clickHandler && data.PointerClick.Get() == clickHandler)
        ExecuteEvents::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
    if (!cancelled && data.Dragging && data.PointerDrag.IsAlive())
        ExecuteEvents::ExecuteHierarchy(hit, data, &IDropHandler::OnDrop);
    data.EligibleForClick = false;
    // Kept for the multi-click test of the next press; a press whose target has died leaves the
    // older value.
    if (data.PointerPress.IsAlive())
        data.LastPress = data.PointerPress;
    data.PointerPress.Reset();
    data.RawPointerPress.Reset();
    data.PointerClick.Reset();
    // PointerDrag is cleared only after this, because the end event still needs its target, and
    // the drop handler above can read what was dragged.
    if (data.Dragging)
        if (GameObject* drag = data.PointerDrag.Get())
            ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    data.Dragging = false;
    data.PointerDrag.Reset();
}

void EventSystem::ProcessMove(PointerEventData& data) {
    if (!data.IsPointerMoving())
        return;
    // Copied because a move handler may change the hover list while it is being walked.
    const std::vector<Ref<GameObject>> hovered = data.Hovered;
    for (const Ref<GameObject>& h : hovered)
        if (GameObject* go = h.Get())
            ExecuteEvents::Execute(go, data, &IPointerMoveHandler::OnPointerMove);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.PointerDrag.Get();
    if (!drag || !data.IsPointerMoving())
        return;
    if (!data.Dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Compares squares to avoid a root. With the default threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and starts the drag, while (6, 7) gives 85 and does not. The
        // distance is from the press position, so slow movements add up.
        const bool past = !data.UseDragThreshold ||
                          (data.Position - data.PressPosition).SqrMagnitude() >= threshold * threshold;
        if (!past)
            return;
        // Dragging is still false inside OnBeginDrag. The same movement then goes on to send the
        // first OnDrag.
        ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.Dragging = true;
    }
    // A drag handled elsewhere takes the press away from the pressed object.
    if (GameObject* pressed = data.PointerPress.Get(); pressed && pressed != drag) {
        ExecuteEvents::Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
        data.EligibleForClick = false;
        data.PointerPress.Reset();
        data.RawPointerPress.Reset();
    }
    // Read again because the begin-drag or up handler may have destroyed the target or ended the
    // drag.
    if (GameObject* target = data.PointerDrag.Get())
        ExecuteEvents::Execute(target, data, &IDragHandler::OnDrag);
}

void EventSystem::MouseEvent(const InputEvent& e) {
    Pointer& left = GetPointer(LeftMousePointer, PointerButton::Left);
    Pointer& right = GetPointer(RightMousePointer, PointerButton::Right);
    Pointer& middle = GetPointer(MiddleMousePointer, PointerButton::Middle);
    Pointer* buttons[3] = {&left, &right, &middle};
    const bool hasPosition = e.Type != InputEventType::MouseWheel;
    // Wheel events are left out of the position check. The first event that has a position passes
    // even if it equals the initial mousePosition_, because mouseSeen_ is still false.
    if (hasPosition && (!mouseSeen_ || e.Position != mousePosition_)) {
        // Every mouse event carries the position: a change moves all three pointers.
        mouseSeen_ = true;
        mousePosition_ = e.Position;
        for (Pointer* p : buttons) {
            p->data.Delta = e.Position - p->data.Position;
            p->data.Position = e.Position;
        }
        // One raycast serves all three pointers since they share a position; enter, exit and move
        // are sent for the left one alone, so handlers aren't called three times.
        UpdateRaycast(left.data);
        right.data.PointerCurrentRaycast = middle.data.PointerCurrentRaycast =
            left.data.PointerCurrentRaycast;
        HandleEnterExit(left.data, left.data.PointerCurrentRaycast.HitObject.Get());
        ProcessMove(left.data);
        for (Pointer* p : buttons)
            if (p->pressed)
                ProcessDrag(p->data);
    }
    if (e.Type == InputEventType::MouseButtonDown || e.Type == InputEventType::MouseButtonUp) {
        // What is under a still mouse may have changed since it last moved.
        UpdateRaycast(left.data);
        right.data.PointerCurrentRaycast = middle.data.PointerCurrentRaycast =
            left.data.PointerCurrentRaycast;
        // On a button up the hover is left alone until Release has run; the case below then
        // updates it.
        if (e.Type == InputEventType::MouseButtonDown)
            HandleEnterExit(left.data, left.data.PointerCurrentRaycast.HitObject.Get());
    }
    switch (e.Type) {
    case InputEventType::MouseButtonDown:
        // A repeated down for a held button is ignored, as is a button number outside 0 to 2,
        // which would index past the array.
        if (e.Button >= 0 && e.Button < 3 && !buttons[e.Button]->pressed) {
            Pointer& p = *buttons[e.Button];
            p.pressed = true;
            p.data.Delta = {};
            Press(p.data, e.TimestampSeconds());
        }
        break;
    case InputEventType::MouseButtonUp:
        // An up without a recorded press is ignored, for example when CancelAll already ended that
        // press on losing focus.
        if (e.Button >= 0 && e.Button < 3 && buttons[e.Button]->pressed) {
            Pointer& p = *buttons[e.Button];
            p.pressed = false;
            Release(p.data, false);
            if (e.Button == 0) {
                GameObject* hit = left.data.PointerCurrentRaycast.HitObject.Get();
                if (hit != left.data.PointerEnter.Get()) {
                    // Going through nullptr sends exit to the whole old hierarchy and enter to the
                    // whole new one, common parents included, unlike an ordinary move.
                    HandleEnterExit(left.data, nullptr);
                    HandleEnterExit(left.data, hit);
                }
            }
        }
        break;
    case InputEventType::MouseWheel: {
        left.data.ScrollDelta = e.Delta;
        ExecuteEvents::ExecuteHierarchy(left.data.PointerCurrentRaycast.HitObject.Get(), left.data,
                                        &IScrollHandler::OnScroll);
        // Cleared so that later events of this pointer don't carry an old scroll amount.
        left.data.ScrollDelta = {};
        break;
    }
    default:
        break;
    }
}

void EventSystem::TouchEvent(const InputEvent& e) {
    Pointer& p = GetPointer(e.FingerId, PointerButton::Left);
    PointerEventData& data = p.data;
    // A new contact has no movement: the distance from where the finger last lifted must not count
    // as a delta.
    data.Delta = p.pressed ? e.Position - data.Position : Vector2{};
    data.Position = e.Position;
    UpdateRaycast(data);
    GameObject* hit = data.PointerCurrentRaycast.HitObject.Get();
    switch (e.Phase) {
    case TouchPhase::Began:
        HandleEnterExit(data, hit);
        p.pressed = true;
        Press(data, e.TimestampSeconds());
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // Movement of a finger without a live press is ignored, such as one still on the screen
        // after CancelAll.
        if (!p.pressed)
            break;
        HandleEnterExit(data, hit);
        ProcessMove(data);
        ProcessDrag(data);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
        if (p.pressed) {
            // The final event may carry movement, so it can still change the hover or start a drag
            // before the release. A cancelled touch skips this.
            if (e.Phase == TouchPhase::Ended) {
                HandleEnterExit(data, hit);
                ProcessDrag(data);
            }
            p.pressed = false;
            Release(data, e.Phase == TouchPhase::Canceled);
        }
        // A lifted finger is over nothing, so unlike the mouse it leaves the whole hierarchy.
        HandleEnterExit(data, nullptr);
        const int id = data.PointerId;
        // The finger's record goes, but a later touch of the same finger counts clicks from it.
        const Ref<GameObject> last = data.LastPress;
        const double time = data.ClickTime;
        const int clicks = data.ClickCount;
        // Destroys the record that p and data refer to; the values needed afterwards are copied
        // out above.
        ForgetPointer(id);
        Pointer& fresh = GetPointer(id, PointerButton::Left);
        fresh.data.LastPress = last;
        fresh.data.ClickTime = time;
        fresh.data.ClickCount = clicks;
        break;
    }
    default:
        break;
    }
}

// Each press is released before the hover ends, so up and end drag arrive before exit.
void EventSystem::CancelAll() {
    for (auto& p : pointers_) {
        if (p->pressed) {
            p->pressed = false;
            Release(p->data, true);
        }
        HandleEnterExit(p->data, nullptr);
    }
    // Finger records are dropped, while the mouse's three, with negative ids, stay and keep their
    // position.
    std::erase_if(pointers_, [](const std::unique_ptr<Pointer>& p) { return p->data.PointerId >= 0; });
}

void EventSystem::Navigate(const InputEvent& e) {
    GameObject* selected = selected_.Get();
    // With no usable selection the key press is spent on selecting the first object and sends no
    // move; the next arrow key moves from there.
    if (!selected || !selected->ActiveInHierarchy()) {
        if (GameObject* first = firstSelected_.Get(); first && first->ActiveInHierarchy())
            SetSelectedGameObject(first);
        return;
    }
    AxisEventData axis(this);
    switch (e.Key) {
    case KeyCode::LeftArrow:
        axis.MoveDir = MoveDirection::Left, axis.MoveVector = {-1, 0};
        break;
    case KeyCode::RightArrow:
        axis.MoveDir = MoveDirection::Right, axis.MoveVector = {1, 0};
        break;
    case KeyCode::UpArrow:
        axis.MoveDir = MoveDirection::Up, axis.MoveVector = {0, 1};
        break;
    case KeyCode::DownArrow:
        axis.MoveDir = MoveDirection::Down, axis.MoveVector = {0, -1};
        break;
    default:
        return;
    }
    ExecuteEvents::Execute(selected, axis, &IMoveHandler::OnMove);
}

void EventSystem::ProcessKeys() {
    BaseEventData update(this);
    // Sent even when navigation events are off, so a selected text field keeps updating.
    if (GameObject* selected = selected_.Get())
        ExecuteEvents::Execute(selected, update, &IUpdateSelectedHandler::OnUpdateSelected);
    // One Use() blocks all of this frame's navigation, submit and cancel keys, not just one key.
    if (!sendNavigation_ || update.Used())
        return;
    for (const InputEvent& e : Input::FrameEvents()) {
        if (e.Type != InputEventType::KeyDown)
            continue;
        switch (e.Key) {
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
            // Repeats are let through here, so holding an arrow keeps moving; submit and cancel
            // below ignore them and fire once per key press.
            Navigate(e);
            break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            if (!e.Repeat)
                if (GameObject* selected = selected_.Get()) {
                    BaseEventData data(this);
                    ExecuteEvents::Execute(selected, data, &ISubmitHandler::OnSubmit);
                }
            break;
        case KeyCode::Escape:
            if (!e.Repeat)
                if (GameObject* selected = selected_.Get()) {
                    BaseEventData data(this);
                    ExecuteEvents::Execute(selected, data, &ICancelHandler::OnCancel);
                }
            break;
        default:
            break;
        }
    }
}

void EventSystem::Process() {
    // The check on Current() keeps a second enabled system from handling the same input when
    // Process is called directly.
    if (!IsActiveAndEnabled() || Current() != this)
        return;
    // What is under a still mouse changes when the UI moves (or the system was just enabled).
    hoverPending_ = false;
    // Before the first mouse event the position is unknown, so nothing is hovered from a default
    // position.
    if (mouseSeen_) {
        Pointer& left = GetPointer(LeftMousePointer, PointerButton::Left);
        UpdateRaycast(left.data);
        for (int id : {RightMousePointer, MiddleMousePointer})
            GetPointer(id, id == RightMousePointer ? PointerButton::Right : PointerButton::Middle)
                .data.PointerCurrentRaycast = left.data.PointerCurrentRaycast;
        HandleEnterExit(left.data, left.data.PointerCurrentRaycast.HitObject.Get());
    }
    for (const InputEvent& e : Input::FrameEvents()) {
        switch (e.Type) {
        case InputEventType::MouseMove:
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
        case InputEventType::MouseWheel:
            MouseEvent(e);
            break;
        case InputEventType::Touch:
            TouchEvent(e);
            break;
        case InputEventType::Focus:
            // The button or finger may be released while another window has the focus, so its up
            // event might not arrive here.
            if (!e.Focused)
                CancelAll();
            break;
        default:
            break;
        }
    }
    ProcessKeys();
}

} // namespace Engine
