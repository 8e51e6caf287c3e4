// Showing and hiding objects from tween parts.
#include "src/Tweska/Utils/HandleFunction.h"

namespace Tweska::Utils {

void HandleFunction::Hide(const Args& e) {
    if (e.Target)
        e.Target->SetActive(e.Progress < 1.0f);
}

void HandleFunction::Show(const Args& e) {
    if (e.Target)
        e.Target->SetActive(e.Progress >= 1.0f);
}

void HandleFunction::ActiveWhenReset(const Args& e) {
    if (e.Target)
        e.Target->SetActive(true);
}

void HandleFunction::DeativeWhenReset(const Args& e) {
    if (e.Target)
        e.Target->SetActive(false);
}

HandleFunction::Function HandleFunction::AutoActiveReset(const Engine::GameObject* object) {
    if (object && object->ActiveSelf())
        return &ActiveWhenReset;
    return &DeativeWhenReset;
}

} // namespace Tweska::Utils
