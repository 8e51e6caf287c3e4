/*
 * Runs the timers and stacks of buffs and lays out the column of views that shows them. A trigger
 * starts a buff's timers and calls back into the manager, which takes a view from the pool and
 * appends it to the column. Tick then advances the timers, starts hiding views whose buff has
 * ended, closes the gaps and returns finished views to the pool. Buffs and views are held through
 * unique_ptr, so the raw pointers between them stay valid while the vectors grow.
 */
#include "src/Characters/CharacterBuff.h"

#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <cmath>

namespace Characters {

namespace {

// The tolerance is relative: 100 and 100.00005 count as equal. The tiny floor makes two zeros
// equal too, as a difference of 0 would otherwise reach a tolerance of 0.
bool Differs(float a, float b) {
    return std::fabs(a - b) >= std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                        8.0f * std::numeric_limits<float>::denorm_min());
}

bool Mirror() { return Modifiers::ModifierManager::HasCache() && Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror); }

} // namespace

void CharacterBuffView::UpdateStackCount(std::int32_t count) {
    if ((count > 0) != StackShown)
        StackShown = count > 0;
    // At zero the number is hidden but Stack keeps its last positive value.
    if (count > 0)
        Stack = count;
}

void CharacterBuffView::PlayHideAnimation() {
    Hiding = true;
    HiddenFor = 0;
}

bool CharacterBuff::TryTrigger() {
    // Both timers start together, so a buff is ready again after the longer one: CD 5 with
    // Duration 3 waits 5 seconds, CD 2 with Duration 3 waits 3.
    if (cdTick > 0 || durationTick > 0)
        return false;
    cdTick = CD;
    durationTick = Duration;
    bindView = TriggerHandler ? TriggerHandler(*this) : nullptr;
    return true;
}

void CharacterBuff::GainStack(std::int32_t count) {
    // The first stack starts the buff and so gets it a view; later ones only raise the count.
    if (durationTick <= 0)
        TryTrigger();
    // With 2 stacks and a maximum of 4, gaining 3 gives 4. MaxStack must be set first, since its
    // default of 0 holds the count at 0.
    CurrentStack = std::min(CurrentStack + count, MaxStack);
    if (bindView != nullptr)
        bindView->UpdateStackCount(CurrentStack);
}

void CharacterBuff::LoseStack(std::int32_t count) {
    CurrentStack -= count;
    // Losing the last stack ends the buff and clears the cooldown, so the next GainStack can
    // trigger it at once.
    if (CurrentStack <= 0) {
        CurrentStack = 0;
        cdTick = 0;
        durationTick = 0;
    }
    if (bindView != nullptr)
        bindView->UpdateStackCount(CurrentStack);
}

// Never goes past the full duration: with 4 of 10 seconds left, extending by 8 gives 10.
void CharacterBuff::ExtendDuration(float extend) { durationTick = std::min(Duration, durationTick + extend); }

void CharacterBuff::StopTriggering() {
    // The cooldown keeps running here, unlike in Reset, which makes the buff ready at once.
    durationTick = 0;
    CurrentStack = 0;
}

void CharacterBuff::Reset() {
    cdTick = 0;
    durationTick = 0;
    CurrentStack = 0;
}

void CharacterBuff::Tick(float deltaTime) {
    if (cdTick > 0)
        cdTick -= deltaTime;
    // The timer can end slightly below zero, so callers test for zero or less. An Endless duration
    // does not shrink, because a frame's time is lost in rounding at that size.
    if (durationTick > 0)
        durationTick -= deltaTime;
}

CharacterBuffManager::CharacterBuffManager(float baseX, float baseY, float fillWidth)
    : baseX_(baseX), baseY_(baseY), fillWidth_(fillWidth), lastY_(baseY) {
    for (std::size_t i = 0; i < PoolMinimum; ++i)
        pool_.push_back(std::make_unique<CharacterBuffView>());
}

CharacterBuffManager::~CharacterBuffManager() { Dispose(); }

CharacterBuff& CharacterBuffManager::Create(CharacterDriverBase* chara, const std::string& icon, float duration, float cd,
                                            bool isDeBuff) {
    auto buff = std::make_unique<CharacterBuff>();
    buff->Icon = icon;
    buff->Duration = duration;
    buff->CD = cd;
    buff->IsDeBuff = isDeBuff;
    buff->Character = chara;
    // The callback captures this manager, so a buff must not be triggered after the manager is
    // gone.
    buff->TriggerHandler = [this](CharacterBuff& b) { return OnBuffTriggered(b); };
    buffs_.push_back(std::move(buff));
    return *buffs_.back();
}

CharacterBuff& CharacterBuffManager::CreateStack(CharacterDriverBase* chara, const std::string& icon, std::int32_t maxStack,
                                                 bool isDeBuff) {
    // Endless with no cooldown: the buff lasts until its stacks run out or it is stopped or reset.
    CharacterBuff& buff = Create(chara, icon, Endless, 0, isDeBuff);
    buff.MaxStack = maxStack;
    return buff;
}

CharacterBuffView* CharacterBuffManager::Request() {
    for (auto& view : pool_) {
        if (!view->Active) {
            // Read before the record is wiped, so the count carries on across reuse.
            const std::uint32_t generation = view->Generation + 1;
            *view = CharacterBuffView{};
            view->Generation = generation;
            view->Active = true;
            return view.get();
        }
    }
    pool_.push_back(std::make_unique<CharacterBuffView>());
    pool_.back()->Active = true;
    pool_.back()->Generation = 1;
    return pool_.back().get();
}

void CharacterBuffManager::Release(CharacterBuffView* view) {
    view->Active = false;
    // A buff whose view went back to the pool lets go of it: a later stack change must not reach
    // a view that another buff holds by then.
    for (auto& buff : buffs_) {
        if (buff->bindView == view)
            buff->bindView = nullptr;
    }
}

CharacterBuffView* CharacterBuffManager::OnBuffTriggered(CharacterBuff& buff) {
    // The buff's timers still run when this returns null; it just has no view. After Dispose the
    // pool is empty and must not be refilled.
    if (!buff.IsVisible || disposed_)
        return nullptr;
    CharacterBuffView* view = Request();
    views_.push_back(BuffView{view, &buff, false, 0});
    view->X = Mirror() ? -baseX_ : baseX_;
    // Starts at the end of the column as of the last Tick. Views triggered in the same frame share
    // this spot until the next Tick spreads them.
    view->Y = lastY_;
    view->ScaleX = Mirror() ? -0.33f : 0.33f;
    view->IsDeBuff = buff.IsDeBuff;
    view->Icon = buff.Icon;
    // Momentary buffs (0) and endless ones have no remaining time to show, so they get no bar.
    view->BarShown = buff.Duration >= 0 && buff.Duration < Endless && buff.Duration != 0;
    view->FillWidth = fillWidth_;
    view->BarWidth = fillWidth_;
    return view;
}

void CharacterBuffManager::Tick(float deltaTime, bool songPlaying, bool playEnded) {
    // A pause freezes the buffs' timers, while the views' animations and layout go on.
    if (songPlaying) {
        for (auto& buff : buffs_)
            buff->Tick(deltaTime);
    }
    float y = baseY_;
    for (auto& entry : views_) {
        CharacterBuffView& view = *entry.View;
        view.ShownFor += deltaTime;
        if (entry.IsRemoving) {
            entry.RemovingTick += deltaTime;
            view.HiddenFor = entry.RemovingTick;
            if (entry.RemovingTick >= REMOVAL_ANI_DURATION && view.Active)
                Release(&view);
        }
        const CharacterBuff& buff = *entry.Buff;
        if (buff.Duration != 0) {
            // With 4 of 10 seconds left and a full width of 1, the bar is 0.4 wide.
            const float w = fillWidth_ * std::clamp(buff.durationTick / buff.Duration, 0.0f, 1.0f);
            if (Differs(w, view.BarWidth))
                view.BarWidth = w;
            if (!entry.IsRemoving && (buff.durationTick <= 0 || playEnded)) {
                view.PlayHideAnimation();
                entry.IsRemoving = true;
                entry.RemovingTick = 0;
            }
        } else if (!entry.IsRemoving) {
            // Before hiding, RemovingTick measures how long a momentary view has been shown; it
            // restarts at 0 once the hide begins.
            entry.RemovingTick += deltaTime;
            if (entry.RemovingTick > MomentarySeconds) {
                view.PlayHideAnimation();
                entry.IsRemoving = true;
                entry.RemovingTick = 0;
            }
        }
        if (Differs(view.Y, y))
            view.Y = y;
        float a = 1;
        if (entry.IsRemoving) {
            const float p = entry.RemovingTick / REMOVAL_ANI_DURATION;
            const float q = p < 0 ? 1.0f : std::clamp(1.0f - p, 0.0f, 1.0f);
            // Halfway through the removal p is 0.5, e is 0.75 and a is 0.5625, so the view still
            // takes about 0.84 of its 1.5 spacing. At the end a is 0, so erasing the entry moves
            // nothing below it.
            const float e = 1.0f - (1.0f - q) * (1.0f - q);
            a = e * e;
        }
        y -= Spacing * a;
    }
    lastY_ = y;
    // Uses the same limit as the Release above, so an entry has given back its view before it is
    // erased.
    std::erase_if(views_, [](const BuffView& entry) {
        return entry.IsRemoving && entry.RemovingTick >= REMOVAL_ANI_DURATION;
    });
}

void CharacterBuffManager::ReleaseAllViews() {
    for (auto& entry : views_) {
        if (entry.View->Active)
            Release(entry.View);
    }
    views_.clear();
}

void CharacterBuffManager::Reset() {
    ReleaseAllViews();
    for (auto& buff : buffs_) {
        buff->Reset();
        buff->bindView = nullptr;
    }
    lastY_ = baseY_;
}

void CharacterBuffManager::ResetCharacterBuff(const CharacterDriverBase* chara) {
    for (auto& buff : buffs_) {
        // Only the buff's state is cleared. For a buff with a duration, the next Tick finds its
        // time gone and hides the view with the usual animation.
        if (buff->Character == chara)
            buff->Reset();
    }
}

void CharacterBuffManager::ClearBuffViews() {
    // The buffs keep running, but one that is active stays without a view until it triggers again.
    ReleaseAllViews();
    for (auto& buff : buffs_)
        buff->bindView = nullptr;
}

void CharacterBuffManager::Dispose() {
    if (disposed_)
        return;
    // Set first so that triggers get no new view from here on; it also makes the destructor's call
    // harmless after an explicit Dispose.
    disposed_ = true;
    ReleaseAllViews();
    // The links must be cut before the pool is destroyed, since the buffs live on and later stack
    // changes would write through them.
    for (auto& buff : buffs_)
        buff->bindView = nullptr;
    pool_.clear();
}

} // namespace Characters
