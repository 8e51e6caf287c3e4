// Tweska::Utils::HandleFunction: ready-made handle functions that show and hide objects.
#pragma once

#include "engine/core/GameObject.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"

namespace Tweska::Utils {

// Handle functions on an engine object's active flag, for Core::Tweska parts.
class HandleFunction {
public:
    using Args = Core::VexHandleFunctionArgs<Engine::GameObject, Core::NoValue>;
    using Function = Core::TweskaHandleFunction<Engine::GameObject, Core::NoValue>;

    // Active while the progress is below 1, inactive from 1 on.
    static void Hide(const Args& e);
    // Inactive before progress 1, active from 1 on.
    static void Show(const Args& e);
    static void ActiveWhenReset(const Args& e);
    static void DeativeWhenReset(const Args& e);
    // A reset function restoring the active state object has now.
    static Function AutoActiveReset(const Engine::GameObject* object);
};

} // namespace Tweska::Utils
