// Frame input queries over the engine's input system.
#include "src/Util/InputUtils.h"

#include "engine/input/Input.h"

namespace Util {

namespace {

// Answers input questions for the current frame by passing key queries to the engine and by
// joining mouse, touch and key events for the broader ones.
bool PrimaryTouchBegan() {
    // The count is tested first so that touch 0 is read only when it exists; further fingers are
    // ignored.
    return Engine::Input::TouchCount() > 0 && Engine::Input::GetTouch(0).Phase == Engine::TouchPhase::Began;
}

} // namespace

bool InputUtils::IsKeyDown(Engine::KeyCode key) {
    return Engine::Input::GetKeyDown(key);
}

bool InputUtils::IsKeyUp(Engine::KeyCode key) {
    return Engine::Input::GetKeyUp(key);
}

bool InputUtils::IsKeyPressing(Engine::KeyCode key) {
    return Engine::Input::GetKey(key);
}

bool InputUtils::IsClicked() {
    return Engine::Input::GetMouseButtonDown(0) || PrimaryTouchBegan();
}

bool InputUtils::IsAnyProducedThisFrame() {
    if (PrimaryTouchBegan())
        return true;
    // Skips the event scan in frames without a new press.
    if (!Engine::Input::AnyKeyDown())
        return false;
    // A negative MouseButtonOf marks a key that is no mouse button; repeats are passed over so
    // that a held key does not count again.
    for (const auto& event : Engine::Input::FrameEvents())
        if (event.Type == Engine::InputEventType::KeyDown && !event.Repeat &&
            Engine::MouseButtonOf(event.Key) < 0)
            return true;
    return false;
}

} // namespace Util
