// Bubble opening, its show animation and the rise of older bubbles.
#include "src/UI/Popup/BubbleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "src/Quenta/UI/UIMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/Tweska/DSL/VAni.h"

namespace UI {

using Tweska::Core::VexInstantAnimator;

// Carries one toast from opening to closing with the help of the event bus. AboutToOpen announces
// the new bubble, subscribes, fills the label and starts Show, which waits a frame, measures the
// text and plays an animation that ends in Close. OnNewBubble lifts a bubble already on screen
// when a later one is announced. AboutToClose ends the subscription, and OnDestroy calls it too
// for a bubble destroyed without closing.
Quenta::EventListener<BubbleUI::OnBubbleOpen> BubbleUI::Listener() {
    return Quenta::EventListener<OnBubbleOpen>::Of(this, &BubbleUI::OnNewBubble, "OnNewBubble");
}

void BubbleUI::AboutToOpen(std::string text) {
    auto& bus = Quenta::EventBus::Instance();
    // Announced before subscribing, so that the event reaches the older bubbles and not this one,
    // which has to stay at its starting place.
    bus.Publish(OnBubbleOpen{});
    bus.Subscribe(Listener());
    subscribed_ = true;
    Content->SetText(std::move(text));
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Content->GetRectTransform());
    OverrideInTransition(VexInstantAnimator::Empty());
    OverrideOutTransition(VexInstantAnimator::Empty());
    Show().Forget();
    // Keeps the panel invisible until Show fades it in.
    CanvasGroup->SetAlpha(0);
}

Engine::Task<> BubbleUI::Show() {
    // The bubble can be destroyed during the awaited frame, so the code after co_await goes
    // through this reference and not through `this`.
    Engine::Ref<BubbleUI> self = this;
    co_await Engine::NextFrame();
    BubbleUI* bubble = self.Get();
    if (!bubble)
        co_return;
    // The label has its width once its object is active.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(bubble->Content->GetRectTransform());
    // A label 450 wide gives 450 / 0.45 + 400 = 1400.
    const float width = PanelWidth(bubble->Content->GetRectTransform()->GetRect().width);
    namespace DSL = Tweska::DSL;
    const VexInstantAnimator show =
        DSL::VAni::Make(0.25f / DSL::VQuadOut(bubble->CanvasGroup, Quenta::Members::CanvasGroupAlpha, 0.0f, 1.0f),
                        0.25f / DSL::VCircOut(bubble->RectTransform, Tweska::Members::RectTransform::SizeDelta,
                                              Engine::Vector2{0, Height}, Engine::Vector2{width, Height}),
                        2.0f + (0.5f / DSL::VQuadOut(bubble->CanvasGroup, Quenta::Members::CanvasGroupAlpha, 1.0f, 0.0f)))
            .UsingResetMode(Tweska::Core::AnimationResetMode::ResetToInitialState)
            .BindLifeCycle(bubble);
    show.Play(
        [self] {
            if (BubbleUI* b = self.Get())
                b->Close();
        },
        true);
}

// Additive, so the path from 0 to Rise is added to the current position: a bubble at y = 160 goes
// to 280, and to 400 with the next one.
void BubbleUI::OnNewBubble(OnBubbleOpen) {
    namespace DSL = Tweska::DSL;
    ((0.25f / DSL::VCircOut(RectTransform, Tweska::Members::RectTransform::AnchoredPosition, Engine::Vector2{0, 0},
                            Engine::Vector2{0, Rise})) -
     Tweska::Core::BlendingMode::Additive)
        .BindLifeCycle(GetGameObject())
        .Play({}, true);
}

void BubbleUI::AboutToClose() {
    if (subscribed_) {
        subscribed_ = false;
        Quenta::EventBus::Instance().UnSubscribe(Listener());
    }
}

void BubbleUI::OnDestroy() {
    AboutToClose();
    ManagedUI::OnDestroy();
}

} // namespace UI
