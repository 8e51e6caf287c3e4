// Engine::PointerEventData and the other records the event system hands to event handlers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine {

class BaseRaycaster;
class Camera;
class EventSystem;

// One thing a pointer ray met, with the values that rank hits (the front-most first).
struct RaycastResult {
    Ref<GameObject> HitObject;
    Ref<BaseRaycaster> Raycaster;
    // Distance from the event camera (0 for overlay canvases).
    float Distance = 0;
    // Draw order: larger is drawn later, so it is in front.
    std::int64_t Depth = 0;
    // Sorting layer value and sorting order of the canvas that drew it.
    int SortingLayer = 0;
    int SortingOrder = 0;
    // Hits of overlay canvases rank before hits seen through cameras.
    bool Overlay = true;
    // Depth of the event camera (hits of later cameras rank first).
    float CameraDepth = 0;
    Vector3 WorldPosition;
    Vector2 ScreenPosition;

    bool IsValid() const { return HitObject.IsAlive(); }
};

// The direction of a navigation move.
enum class MoveDirection : std::uint8_t { Left, Up, Right, Down, None };

// Which mouse button a pointer stands for (touches count as Left).
enum class PointerButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// The base of every event record: the event system that sent it and a handled flag.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system) : system_(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* GetEventSystem() const { return system_; }
    // The event system's selected object when the event was made.
    GameObject* SelectedObject() const;
    bool Used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    EventSystem* system_;
    bool used_ = false;
};

// A navigation move from the arrow keys.
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 MoveVector;
    MoveDirection MoveDir = MoveDirection::None;
};

// The state of one pointer (a mouse button or a finger) as handlers see it. Positions are pixels
// from the bottom-left corner of the window. Objects are weak references: an object destroyed
// while a pointer refers to it reads as null.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    // -1, -2, -3 for the left, right and middle mouse button; a finger's id for touches.
    int PointerId = -1;
    Vector2 Position;
    // Movement since the previous event of this pointer.
    Vector2 Delta;
    Vector2 PressPosition;
    // Wheel movement of a scroll event: x right, y away from the user.
    Vector2 ScrollDelta;
    PointerButton Button = PointerButton::Left;
    // Presses on the same object within the double-click time count up.
    int ClickCount = 0;
    // Engine-clock seconds of the last press.
    double ClickTime = 0;
    // A release now would click (cleared when a drag begins or the press is cancelled).
    bool EligibleForClick = false;
    // A drag is in progress (set from the begin-drag event until after the release events).
    bool Dragging = false;
    // Whether the drag threshold applies to this press (potential-drag handlers may clear it).
    bool UseDragThreshold = true;

    // The object under the pointer that received the enter event.
    Ref<GameObject> PointerEnter;
    // The object that received the pointer-down event, and the object actually under the press.
    Ref<GameObject> PointerPress;
    Ref<GameObject> RawPointerPress;
    // The click handler found at the press; a release over the same handler clicks it.
    Ref<GameObject> PointerClick;
    // The previous pressed object (for click counting).
    Ref<GameObject> LastPress;
    // The object that receives drag events while the button is held.
    Ref<GameObject> PointerDrag;
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    // Every object that has received an enter event and no exit yet.
    std::vector<Ref<GameObject>> Hovered;

    // The camera of the raycaster that found the current / pressed object (nullptr for overlay).
    const Camera* EnterEventCamera() const;
    const Camera* PressEventCamera() const;
    bool IsPointerMoving() const { return Delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return ScrollDelta.SqrMagnitude() > 0.0f; }
};

} // namespace Engine
