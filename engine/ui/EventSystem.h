// Engine::EventSystem: turns the frame's mouse, touch and key input into pointer, selection and
// navigation events for UI objects, and keeps the selected object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class BaseRaycaster;
struct InputEvent;

// The UI's input. The current event system (the first enabled one) reads the frame's input events
// in the Input phase, in the order they happened, so game code sees the results in the same
// frame's Update. For every pointer it finds the front-most object under it by asking the
// raycasters, and sends:
//   - exit and enter as the object under the pointer changes (to every object of the hierarchy
//     left or entered, not to their common parents);
//   - down to the first object up from the hit that handles it; up to that object when released;
//   - click when the release is over the same click handler as the press and no drag moved the
//     press away (a drag whose handler is the pressed object itself still clicks, with Dragging
//     set, so such handlers can tell);
//   - begin drag once the pointer moved PixelDragThreshold pixels from the press (at once when a
//     potential-drag handler cleared UseDragThreshold), then drag and end drag, and drop on the
//     object under the release; when the drag target is not the pressed object, the pressed one
//     gets its up event and the press loses its click;
//   - scroll for the wheel, to the first object up from the hit that handles it.
// The mouse's buttons are three pointers (ids -1, -2, -3) that share the mouse position; each
// finger is a pointer of its own. A touch ends with exit as well. Losing focus cancels presses.
//
// Keys go to the selected object: first an update-selected event (text fields use it and keep the
// keys from navigating); then, with SendNavigationEvents, arrows send move events (selecting the
// first selected object when nothing is selected), Enter and KeypadEnter submit and Escape
// cancels. Disabling the event system blocks all of this: pointers leave what they were over and
// presses end without clicks; the selection is kept.
class EventSystem : public Behaviour {
public:
    static constexpr int LeftMousePointer = -1;
    static constexpr int RightMousePointer = -2;
    static constexpr int MiddleMousePointer = -3;
    // Seconds within which presses on the same object count as one multi-click.
    static constexpr double MultiClickTime = 0.3;

    EventSystem();
    ~EventSystem() override;

    // The first enabled event system, or nullptr.
    static EventSystem* Current();
    // Makes an enabled event system the current one.
    static void SetCurrent(EventSystem* system);

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (nullptr clears); a call made while a
    // selection change is running is refused with an error.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
    bool AlreadySelecting() const { return selecting_; }
    // Selected when a navigation key is pressed while nothing is selected.
    GameObject* FirstSelectedGameObject() const { return firstSelected_.Get(); }
    void SetFirstSelectedGameObject(GameObject* object) { firstSelected_ = object; }

    bool SendNavigationEvents() const { return sendNavigation_; }
    void SetSendNavigationEvents(bool on) { sendNavigation_ = on; }
    // Pixels a press must move before it becomes a drag (10 by default).
    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Whether a pointer is over a UI object (the mouse by default).
    bool IsPointerOverGameObject(int pointerId = LeftMousePointer) const;
    // The state of a pointer, or nullptr for one never seen.
    const PointerEventData* GetPointerData(int pointerId) const;
    // Every hit under a pointer's position, front-most first.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results);

    // Handles this frame's input now (the frame loop does it in the Input phase).
    void Process();
    // The frame loop's hook order in the Input phase (after the input system's).
    static constexpr int HookOrder = 100;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer;
    Pointer& GetPointer(int id, PointerButton button);
    void UpdateRaycast(PointerEventData& data);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void Press(PointerEventData& data, double time);
    void Release(PointerEventData& data, bool cancelled);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void MouseEvent(const InputEvent& e);
    void TouchEvent(const InputEvent& e);
    void CancelAll();
    void ProcessKeys();
    void Navigate(const InputEvent& e);
    void ForgetPointer(int id);

    std::vector<std::unique_ptr<Pointer>> pointers_;
    std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    bool selecting_ = false;
    bool sendNavigation_ = true;
    int dragThreshold_ = 10;
    bool mouseSeen_ = false;
    Vector2 mousePosition_;
    bool hoverPending_ = false;
};

// Something that finds the UI objects under a pointer: GraphicRaycaster for canvases.
class BaseRaycaster : public Behaviour {
public:
    // Appends the hits under the pointer's position.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
    // The camera that sees what it finds (nullptr for overlay canvases).
    virtual const Camera* EventCamera() const = 0;

    // Every enabled raycaster.
    static const std::vector<BaseRaycaster*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
