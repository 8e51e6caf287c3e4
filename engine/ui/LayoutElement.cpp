// Layout elements given by hand.
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace Engine {

void LayoutElement::SetIgnoreLayout(bool on) {
    if (ignoreLayout_ == on)
        return;
    ignoreLayout_ = on;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority_ == priority)
        return;
    priority_ = priority;
    SetDirty();
}

void LayoutElement::Set(float& field, float value) {
    if (field == value)
        return;
    field = value;
    if (GetGameObject())
        LayoutRebuilder::MarkLayoutSizesForRebuild(GetGameObject()->GetRectTransform());
}

void LayoutElement::SetDirty() {
    // Also when the object went inactive: its parent's group then lays out the others.
    if (GetGameObject())
        LayoutRebuilder::MarkLayoutForRebuild(GetGameObject()->GetRectTransform());
}

} // namespace Engine
