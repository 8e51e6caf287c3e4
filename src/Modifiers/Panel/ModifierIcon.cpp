// Modifiers::Panel::ModifierIcon: toggling, conflicts, the forbidden look, the click effect.
#include "src/Modifiers/Panel/ModifierIcon.h"

#include "src/Audio/SndPlayer.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Modifiers/Panel/ModifierView.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/Tweska/Utils/ColorUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <random>
#include <string>

namespace Modifiers::Panel {

namespace {

namespace DSL = Tweska::DSL;
namespace Members = Tweska::Members;
using Judgements::HitEffects;
using Tweska::Core::AnimationResetMode;

// Keeps each toggle's value in step with ModifierManager, which the icons poll every frame, and
// turns a change into colour, scale, sound and ban marks. A click resolves conflicts first, then
// runs UpdateStatus on itself and on the icons it switched off, and ends by refreshing the ban
// look of all awake icons. UpdateStatus writes value back to the manager, so value must be correct
// before it is called. The ring effect comes from a pool shared by the icons and returns itself
// when it has faded.
constexpr Engine::Color White{1, 1, 1, 1};
constexpr const char* HitEffectTemplate = "ModifierHit";

std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

void PlayUISound(const std::string& name) {
    if (Audio::SndPlayer* player = Audio::SndPlayer::Instance())
        player->Play(name, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
}

// Switching off first makes an object that is already active run its OnEnable again, so the
// leaves' drift starts from time zero. With on false the object just ends inactive; null is
// accepted because an icon may have no SpecialEffect.
void Restart(Engine::GameObject* object, bool on) {
    if (object == nullptr)
        return;
    object->SetActive(false);
    object->SetActive(on);
}

Engine::Vector3 Scale(float s) {
    return {s, s, 1};
}

} // namespace

// Holds raw pointers: Awake adds an icon and OnDestroy must take it out, or Click would call
// UpdateBanStatus on a destroyed one.
std::vector<ModifierIcon*>& ModifierIcon::AllModifierViews() {
    static std::vector<ModifierIcon*> icons;
    return icons;
}

void ModifierIcon::Awake() {
    AllModifierViews().push_back(this);
    hitEffectUD = Quenta::ResUsage::Manual();
    Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(HitEffectUri, *hitEffectUD);
    // Every icon runs this, but the pool is shared, so only an icon that finds it unregistered
    // sets it up.
    if (!Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(HitEffects::UIHit)))
        Quenta::ObjectPool::EnsureTemplateRegistered(HitEffects::UIHit, HitEffectTemplate, 10,
                                                     Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
    animator
        .AddState(UIState::Deactive, 0.15f,
                  {Tweska::Core::VexState(ActiveImage, Members::Image::Color,
                                          Tweska::Utils::ColorUtils::WhiteClear)})
        .AddState(UIState::Active, 0.15f, {Tweska::Core::VexState(ActiveImage, Members::Image::Color, White)})
        .SetDefaultState(UIState::Deactive);
    value = ModifierManager::IsOn(Modifier);
    animator.SetState(value ? UIState::Active : UIState::Deactive);
    if (Modifier == Modifiers::Modifier::SweetDream && ModifierView::Instance() != nullptr)
        Restart(ModifierView::Instance()->BlowingLeaves, value);
    Restart(SpecialEffect, value);
}

void ModifierIcon::OnEnable() {
    if (ModifierManager::IsOn(Modifier) != value) {
        value = ModifierManager::IsOn(Modifier);
        UpdateStatus(false);
    }
    UpdateBanStatus();
    std::uniform_real_distribution<float> delay(0.0f, 0.5f);
    // Both animators drive the LocalScale of DeactiveImage, so the old ones stop before a new one
    // starts; this includes the one UpdateStatus may have just begun above. The random delay of 0
    // to 0.5 keeps the icons from popping up in unison.
    scaleAnimator.Stop();
    popAnimator.Stop();
    popAnimator = (delay(Random()) + (0.5f / DSL::VBackOut(DeactiveImage->GetRectTransform(),
                                                           Members::RectTransform::LocalScale, Scale(0),
                                                           Scale(value ? 1.0f : 0.9f))))
                      .UsingResetMode(AnimationResetMode::ResetToInitialState)
                      .BindLifeCycle(GetGameObject());
    popAnimator.PlayImmediately();
}

// Catches changes made to the manager by other code. Click sets value and the manager together, so
// its own change causes no second transition here.
void ModifierIcon::Update() {
    if (ModifierManager::IsOn(Modifier) != value) {
        value = ModifierManager::IsOn(Modifier);
        UpdateStatus(true);
    }
}

void ModifierIcon::OnDestroy() {
    auto& icons = AllModifierViews();
    icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
    animator.Stop();
    if (hitEffectUD) {
        hitEffectUD->Release();
        hitEffectUD.reset();
    }
    if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(HitEffects::UIHit)))
        Quenta::ObjectPool::UnregisterTemplateAndDestroy(HitEffects::UIHit);
}

void ModifierIcon::Click() {
    value = !value;
    // Collected before anything is set, so the list holds just the conflicts that were on at the
    // moment of the click; the others get no transition.
    std::vector<ModifierIcon*> conflicts;
    for (ModifierIcon* other : ConflictModifiers)
        if (ModifierManager::IsOn(other->Modifier))
            conflicts.push_back(other);
    ModifierManager::Set(Modifier, value);
    if (value)
        for (ModifierIcon* other : conflicts) {
            // Must be cleared before the UpdateStatus call further down, which would otherwise
            // write true back and switch the modifier on again.
            other->value = false;
            ModifierManager::Set(other->Modifier, false);
        }
    if (ModifierView::SongList().RefreshSongList)
        ModifierView::SongList().RefreshSongList();
    if (ModifierView* view = ModifierView::Instance())
        view->UpdateModForbiddenStatus();
    UpdateStatus(true);
    // UpdateStatus has just refreshed BanIcon through UpdateBanStatus, so its active flag tells
    // whether this modifier is forbidden. A forbidden one still toggles, but gets a plain button
    // sound instead of the ring and a random note from 1 to 7.
    if (BanIcon->ActiveSelf()) {
        PlayUISound("UI_Buttons_Pack2/Button_18_Pack2");
    } else {
        PlayHitEffect();
        std::uniform_int_distribution<int> note(1, 7);
        PlayUISound("Piano/piano" + std::to_string(note(Random())));
    }
    if (value)
        for (ModifierIcon* other : conflicts)
            other->UpdateStatus(true);
    for (ModifierIcon* icon : AllModifierViews())
        icon->UpdateBanStatus();
}

void ModifierIcon::PlayHitEffect() {
    // Parented beside the icon and moved last among its siblings, so the ring draws over the
    // neighbouring icons. It is activated last, once it is in place.
    Quenta::PooledEntity* effect = Quenta::ObjectPool::Request(HitEffects::UIHit, GetTransform()->Parent());
    effect->Transform->SetPosition(GetTransform()->Position());
    effect->Transform->SetAsLastSibling();
    effect->SceneObject->SetActive(true);
}

// Carries value to everything that depends on it; withTransition false applies the colour state
// and the view's state without a transition, while the icon's scale is animated either way.
void ModifierIcon::UpdateStatus(bool withTransition) {
    ModifierManager::Set(Modifier, value);
    if (withTransition)
        animator.Transition(value ? UIState::Active : UIState::Deactive);
    else
        animator.SetState(value ? UIState::Active : UIState::Deactive);
    ScaleDeactiveImage(value);
    UpdateBanStatus();
    ModifierView* view = ModifierView::Instance();
    if (Modifier == Modifiers::Modifier::SweetDream && view != nullptr) {
        Restart(view->BlowingLeaves, value);
        if (value)
            PlayUISound("garden_transition");
        const auto state = value ? ModifierView::UIState::SweetDream : ModifierView::UIState::Default;
        if (withTransition)
            view->DoUIStateTransition(state);
        else
            view->SetUIState(state);
    }
    if (SpecialEffect != nullptr)
        Restart(SpecialEffect, value);
}

void ModifierIcon::ScaleDeactiveImage(bool on) {
    popAnimator.Stop();
    scaleAnimator.Stop();
    scaleAnimator =
        (0.5f / DSL::VBackOut(DeactiveImage->GetRectTransform(), Members::RectTransform::LocalScale,
                              DSL::ToThis(Scale(on ? 1.0f : 0.9f))))
            .BindLifeCycle(GetGameObject());
    scaleAnimator.Play();
}

// Without a view or a forbidden list nothing counts as banned. Click reads the BanIcon state set
// here.
void ModifierIcon::UpdateBanStatus() {
    const ModifierView* view = ModifierView::Instance();
    const bool banned = view != nullptr && view->ForbiddenModeList &&
                        std::find(view->ForbiddenModeList->begin(), view->ForbiddenModeList->end(),
                                  Modifier) != view->ForbiddenModeList->end();
    BanIcon->SetActive(banned);
    ActiveImage->SetSprite(banned ? DisableActive : NormalActive);
}

// Leaves conflicting icons alone and plays no click sound or ring; UpdateStatus passes the change
// to the manager.
void ModifierIcon::TurnOff() {
    if (!value)
        return;
    value = false;
    UpdateStatus(true);
}

// The object is reused from the pool, so age, scale and colour left over from its last run are
// reset here.
void ModifierHitEffect::OnEnable() {
    age_ = 0;
    GetTransform()->SetLocalScale(Scale(0.8f));
    Ring->SetColor(White);
}

void ModifierHitEffect::Update() {
    age_ += Engine::Time::UnscaledDeltaTime();
    const float t = std::min(age_ / Lifetime, 1.0f);
    // Quadratic ease-out: halfway through Lifetime, t = 0.5 gives eased = 0.75, so the scale is
    // 1.475 and the alpha 0.25. It ends at scale 1.7 and fully clear.
    const float eased = 1 - (1 - t) * (1 - t);
    GetTransform()->SetLocalScale(Scale(0.8f + 0.9f * eased));
    Ring->SetColor({1, 1, 1, 1 - eased});
    if (t >= 1)
        Quenta::ObjectPool::ReturnToPool(GetGameObject());
}

} // namespace Modifiers::Panel
