// Scrolling a scroll view to one of its content's children, step by step.
#include "src/General/GridView/VexGridView.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/ScrollRect.h"

namespace General {

// Scrolls by turning the target's local position into a fraction of the distance between the first
// and last active children. It climbs to the view, suspends until the view is enabled and the
// sizes are no longer zero, then sets each axis the view scrolls on. Whatever is used after a wait
// is held in a Ref and tested again, because objects can go away while the routine is suspended.
Engine::Task<> ScrollRectNavigator::Navigate(Engine::GameObject* obj) {
    Engine::Transform* up = obj->GetTransform();
    for (int i = 0; i < 3 && up; ++i)
        up = up->Parent();
    if (!up)
        co_return;
    Engine::Ref<Engine::ScrollRect> view = up->GetGameObject()->GetComponent<Engine::ScrollRect>();
    Engine::Ref<Engine::RectTransform> target = obj->GetRectTransform();
    const auto step = [] { return Engine::NextFrame(Engine::FramePhase::FixedUpdate); };
    // The view is tested on each pass, so losing it ends the wait.
    while (view && !view->IsActiveAndEnabled())
        co_await step();
    if (!view || !target)
        co_return;
    Engine::RectTransform* content = view->Content();
    if (!content)
        co_return;
    Engine::Transform* first = nullptr;
    Engine::Transform* last = nullptr;
    for (int i = 0; i < content->ChildCount(); ++i) {
        Engine::Transform* child = content->GetChild(i);
        if (!child->GetGameObject()->ActiveSelf())
            continue;
        if (!first)
            first = child;
        last = child;
    }
    if (!first)
        co_return;
    // The raw pointers must not be used past the next co_await; these references take over.
    Engine::Ref<Engine::Transform> firstRef = first, lastRef = last;
    Engine::Ref<Engine::RectTransform> contentRef = content;
    if (view->Horizontal()) {
        while (contentRef && contentRef->GetRect().width == 0)
            co_await step();
        while (target && target->GetRect().width == 0)
            co_await step();
        if (!view || !target || !firstRef || !lastRef)
            co_return;
        // With children from 100 to 500 and the target at 200, the position is 100 / 400 = 0.25.
        const float x0 = firstRef->LocalPosition().x, x1 = lastRef->LocalPosition().x;
        // One child (or children on one spot) gives no span: the start, not a division by zero.
        view->SetHorizontalNormalizedPosition(x1 == x0 ? 0.0f : (target->LocalPosition().x - x0) / (x1 - x0));
    }
    if (view->Vertical()) {
        while (contentRef && contentRef->GetRect().height == 0)
            co_await step();
        while (target && target->GetRect().height == 0)
            co_await step();
        if (!view || !target || !firstRef || !lastRef)
            co_return;
        const float y0 = firstRef->LocalPosition().y, y1 = lastRef->LocalPosition().y;
        // Vertically 1 is the top, hence the reversal: from -50 to -450 with the target at -150,
        // the fraction is 0.25 and the position 0.75.
        view->SetVerticalNormalizedPosition(y1 == y0 ? 1.0f
                                                     : 1 - (target->LocalPosition().y - y0) / (y1 - y0));
    }
}

} // namespace General
