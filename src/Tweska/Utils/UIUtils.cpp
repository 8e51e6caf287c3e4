// Tweska::Utils::UIUtils: pointer positions in rectangle coordinates.
#include "src/Tweska/Utils/UIUtils.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tweska::Utils::UIUtils {

Engine::Vector2 GetInsidePos(const Engine::RectTransform* rect, const Engine::PointerEventData& eventData) {
    Engine::Vector2 local;
    if (rect == nullptr || !Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               rect, eventData.Position, eventData.PressEventCamera(), local))
        return {0, 0};
    return local;
}

Engine::Vector2 GetInsidePos(const Engine::Transform* transform, const Engine::PointerEventData& eventData) {
    return GetInsidePos(dynamic_cast<const Engine::RectTransform*>(transform), eventData);
}

} // namespace Tweska::Utils::UIUtils
