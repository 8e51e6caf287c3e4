// Dialog fades, closing and the typed openers' common step.
#include "src/Quenta/UI/ManagedUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "src/Tweska/DSL/DSL.h"

#include <stdexcept>

// Runs a dialog from its first wake to its end. Awake finds or adds the canvas group and prepares
// both fades, OnEnable plays the fade-in at each activation, and CloseInternal plays the fade-out,
// which ends in OnClosed. The flags opening_ and closing_ tell these steps apart and block a
// second close. OpenTyped is the way in: it fetches the context for a typed base, sets the
// parameter and opens the dialog.
TWESKA_GENERATE_ACCESSORS(TWESKA_PROPERTY(Engine::CanvasGroup, Alpha));

namespace Quenta {

namespace {
constexpr auto GroupAlpha = TWESKA_PROPERTY(Engine::CanvasGroup, Alpha);
}

void ManagedUIBase::SetSortingOrder(int order) {
    // canvas_ is null until Awake has run, so the lookup lets the order be set on a dialog that
    // has not woken yet.
    if (Engine::Canvas* canvas = canvas_ ? canvas_ : GetComponent<Engine::Canvas>())
        canvas->SetSortingOrder(order);
}

void ManagedUIBase::Awake() {
    group_ = GetComponent<Engine::CanvasGroup>();
    if (!group_)
        group_ = GetGameObject()->AddComponent<Engine::CanvasGroup>();
    canvas_ = GetComponent<Engine::Canvas>();
    // Begin runs before the defaults are built, so a fade it overrides is kept.
    Begin();
    if (!fadeInAnimator_)
        fadeInAnimator_ = (FadeDuration / Tweska::DSL::VQuadOut(group_, GroupAlpha, 0.0f, 1.0f))
                              .UsingResetMode(Tweska::Core::AnimationResetMode::ResetToInitialState);
    if (!fadeOutAnimator_)
        fadeOutAnimator_ = (FadeDuration / Tweska::DSL::VQuad(group_, GroupAlpha, 1.0f, 0.0f))
                               .UsingResetMode(Tweska::Core::AnimationResetMode::ResetToInitialState);
}

void ManagedUIBase::OnEnable() {
    closing_ = false;
    if (WithTransition) {
        opening_ = true;
        group_->SetEnabled(true);
        group_->SetAlpha(1);
        fadeInAnimator_->PlayImmediately(
            [this] {
                opening_ = false;
                group_->SetEnabled(false);
            },
            true);
    } else {
        opening_ = false;
        group_->SetEnabled(false);
    }
}

void ManagedUIBase::CloseInternal() {
    if (opening_ || closing_)
        return;
    // The step is given back as the close starts, not after the fade; the check above keeps it
    // from being given back twice.
    UIManager::SetCurrentSortingOrder(UIManager::CurrentSortingOrder() - 1);
    if (!WithTransition) {
        OnClosed();
        return;
    }
    closing_ = true;
    group_->SetEnabled(true);
    group_->SetAlpha(1);
    fadeOutAnimator_->PlayImmediately([this] { OnClosed(); }, true);
}

void ManagedUIBase::OnClosed() {
    // Cleared first, so the Destroy below does not make OnDestroy report a finished close as
    // abandoned.
    OnAbandoned = {};
    // The callback may open dialogs or throw; the dialog still goes away.
    struct Finish {
        ManagedUIBase* self;
        ~Finish() {
            self->closing_ = false;
            if (self->Source && self->Source->Mode == UIMode::Singleton)
                self->GetGameObject()->SetActive(false);
            else
                Engine::Object::Destroy(self->GetGameObject());
        }
    } finish{this};
    if (CloseInternalCallback)
        CloseInternalCallback();
}

void ManagedUIBase::OnDestroy() {
    // The callback is moved out and the member emptied before the call, so it cannot run twice.
    if (auto abandoned = std::move(OnAbandoned)) {
        OnAbandoned = {};
        abandoned();
    }
}

std::string SimpleManagedUI::EditorName() const { return "void " + Name() + "();"; }

void SimpleManagedUI::Close() {
    CloseInternalCallback = {};
    CloseInternal();
}

namespace Detail {

ManagedUIBase* OpenTyped(std::type_index typedBase, std::optional<std::any>, std::function<void(UIContext&)> setParameter,
                         std::any callback, bool) {
    std::optional<UIContext> context = UIManager::Get(typedBase);
    if (!context)
        throw std::logic_error("UI manager has not been setup.");
    if (setParameter)
        setParameter(*context);
    return context->OpenInternal(std::move(callback));
}

} // namespace Detail

} // namespace Quenta
