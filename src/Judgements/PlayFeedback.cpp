// Hit effects, the early/late ball and the hit sounds of the judgement.
#include "src/Judgements/PlayFeedback.h"

#include "engine/core/Clock.h"
#include "src/Audio/AudioTimeUpdater.h"

#include "src/Audio/SndPlayer.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/LineController.h"
#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Judgements {

namespace {

using GamePlay::HitType;
using GamePlay::JudgeLevel;
using Kind = GamePlay::IJudgeFeedback::AnimationKind;

// The row index is the value of GameSettings::HitSndSet, so moving or inserting a row changes what
// a stored setting plays.
constexpr std::array<HitSoundSet, 5> kSets = {{
    {"hit+drag", "drag"},
    {"hit_another+drag_hard", "drag_hard"},
    {"old_hit+drag_hard", "drag_hard"},
    {"Sfx_Hit_ReRa_Type2", "drag"},
    {"Sfx_Hit_ReRa_Type1", "drag"},
}};

HitEffects Pick(Kind kind, HitEffects sparkle, HitEffects hold) { return kind == Kind::Hold ? hold : sparkle; }

} // namespace

std::optional<HitSoundSet> HitSoundsOf(std::int32_t set) {
    // The signed check comes before the cast: a set of -1 would otherwise turn into a huge index.
    if (set < 0 || set >= static_cast<std::int32_t>(kSets.size())) {
        return std::nullopt;
    }
    return kSets[static_cast<std::size_t>(set)];
}

void PrepareSoundEffects(Audio::SndPlayer& player) {
    if (Charts::GameSettings::DisableHitSnd) {
        return;
    }
    if (const auto set = HitSoundsOf(Charts::GameSettings::HitSndSet)) {
        player.PrepareSnd(std::string(set->Drag));
        player.PrepareSnd(std::string(set->Hit));
    }
}

PlayFeedback::PlayFeedback() { GamePlay::IJudgeFeedback::Install(this); }

PlayFeedback::~PlayFeedback() {
    // Uninstalls only itself. If a newer PlayFeedback has been installed since, destroying this
    // one must leave that one in place.
    if (&GamePlay::IJudgeFeedback::Current() == this) {
        GamePlay::IJudgeFeedback::Install(nullptr);
    }
}

std::optional<HitEffects> PlayFeedback::EffectKey(const GamePlay::HitObject& note, JudgeLevel level, Kind kind,
                                                  bool hasCustomSkin) {
    // Tested before the Bad/Miss filter because a missed fracture has its own effect. The kind
    // alone is enough: PlayJudgements::ShowBrokenHolds passes a hold with kind Fracture and gets
    // FractureExplode.
    if (note.Type == HitType::Fracture || kind == Kind::Fracture) {
        return level == JudgeLevel::Miss ? HitEffects::FractureExplode : HitEffects::FracturePass;
    }
    if (level == JudgeLevel::Bad || level == JudgeLevel::Miss) {
        return std::nullopt;
    }
    const bool distinct = Charts::GameSettings::DiffRealNormalPerfect;
    // With the setting off, Perfect is folded into Exact and so also takes the custom skin; with
    // it on, only Exact does.
    if (level == JudgeLevel::Perfect && !distinct) {
        level = JudgeLevel::Exact;
    }
    switch (level) {
    case JudgeLevel::Exact:
        return hasCustomSkin ? Pick(kind, HitEffects::CustomSparkle, HitEffects::CustomHold)
                             : Pick(kind, HitEffects::ExactSparkle, HitEffects::ExactHold);
    case JudgeLevel::Perfect: return Pick(kind, HitEffects::PerfectSparkle, HitEffects::PerfectHold);
    default:
        // Only Good is left here. With the setting on, a bias of 0.12 s gives the Good effect and
        // 0.08 s the Great one. JudgeBias must already be written when the effect is asked for.
        if (distinct && std::fabs(note.JudgeBias) > 0.105f) {
            return Pick(kind, HitEffects::GoodSparkle, HitEffects::GoodHold);
        }
        return Pick(kind, HitEffects::GreatSparkle, HitEffects::GreatHold);
    }
}

void PlayFeedback::ShowJudgeAnimation(GamePlay::HitObject& note, JudgeLevel level, AnimationKind kind) {
    const auto key = EffectKey(note, level, kind, HasCustomSkin);
    // When all 64 slots are in use the new effect is dropped and EffectShown is not called.
    if (!key || effectCount_ == effects_.size()) {
        return;
    }
    ShownEffect& e = effects_[effectCount_++];
    e.Key = *key;
    e.Kind = kind;
    e.Age = 0;
    // Update reads the status of a bound note every frame, so the note must outlive its effect.
    e.BoundNote = kind == Kind::Hold ? &note : nullptr;
    e.Note = &note;
    if (const GamePlay::LineController* line = note.Line()) {
        e.Position = {line->x, line->y};
    }
    if (EffectShown) {
        // The reference points into the slot array, which Update compacts; a listener that needs
        // the effect later must copy it.
        EffectShown(e);
    }
}

void PlayFeedback::UpdateEarlyLateIndicator(JudgeLevel level, float bias, float absBias) {
    if (ballCount_ == balls_.size()) {
        return;
    }
    EarlyLateBall& b = balls_[ballCount_++];
    b.Age = 0;
    // The index is 4 minus the level, so Exact takes colour 0; the cap at 3 keeps Miss inside the
    // array.
    b.Colour = level == JudgeLevel::Good && std::fabs(bias) > 0.105f
                   ? GoodEarlyLateColor
                   : EarlyLateColors[static_cast<std::size_t>(std::min(4 - static_cast<std::int32_t>(level), 3))];
    // The ball sits at 1 for 0.035 s, at 2 for 0.095 s and stops at 3 from 0.155 s on. The
    // distance comes from absBias and the side from the sign of bias.
    float x = 1.0f + 2.0f * std::min((absBias - 0.035f) / 0.12f, 1.0f);
    if (bias < 0.0f) {
        x = -x;
    }
    if (Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror)) {
        x = -x;
    }
    b.X = x;
    if (BallShown) {
        BallShown(b);
    }
}

namespace {
// Press stamps are instants the audio library understands only when the play's clock reads the
// real engine clock (a headless play's manual clock stamps its own instants).
bool StampsOnTheSteadyClock() {
    const Audio::AudioTimeUpdater* clock = Audio::AudioTimeUpdater::Instance();
    return clock != nullptr && !Engine::Clock::IsVirtual() &&
           dynamic_cast<const Audio::EngineTimeSource*>(&clock->TimeSource()) != nullptr;
}
} // namespace

// A stamp of 0 means no press to time the sound from, so it plays at once.
void PlayFeedback::PlayHitSnd(HitType type, JudgeLevel level) { PlayPressHitSnd(type, level, 0); }

void PlayFeedback::PlayPressHitSnd(HitType type, JudgeLevel level, std::int64_t pressStamp) {
    if (level == JudgeLevel::Bad || level == JudgeLevel::Miss || type == HitType::Fracture ||
        Charts::GameSettings::DisableHitSnd) {
        return;
    }
    const auto set = HitSoundsOf(Charts::GameSettings::HitSndSet);
    Audio::SndPlayer* player = Audio::SndPlayer::Instance();
    if (!set || player == nullptr) {
        return;
    }
    const float volume = level == JudgeLevel::Good ? 0.75f : 1.0f;
    const std::string_view name = type == HitType::Drag ? set->Drag : set->Hit;
    // Every press's sound the same time after the press, wherever the press fell in its frame.
    if (pressStamp != 0 && Charts::GameSettings::HitSoundLead > 0 && StampsOnTheSteadyClock()) {
        // The stamp counts nanoseconds and the lead seconds: a lead of 0.05 adds 50,000,000.
        const std::int64_t at = pressStamp + static_cast<std::int64_t>(Charts::GameSettings::HitSoundLead * 1e9);
        player->PlayAt(name, volume, Engine::Clock::ToSteadyNanoseconds(at));
    } else {
        player->Play(name, volume);
    }
}

void PlayFeedback::Update(float deltaTime) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effectCount_; ++i) {
        ShownEffect& e = effects_[i];
        e.Age += deltaTime;
        // A held effect ignores its age, but the age keeps growing: a hold longer than Lifetime
        // loses its effect on the first update after it leaves Wait.
        const bool held = e.BoundNote != nullptr && e.BoundNote->Status == GamePlay::HitStatus::Wait;
        if (held || e.Age < Lifetime) {
            // Compacts in place and keeps the order; kept never passes i, so no unread slot is
            // overwritten.
            effects_[kept++] = e;
        }
    }
    effectCount_ = kept;
    kept = 0;
    for (std::size_t i = 0; i < ballCount_; ++i) {
        balls_[i].Age += deltaTime;
        if (balls_[i].Age < Lifetime) {
            balls_[kept++] = balls_[i];
        }
    }
    ballCount_ = kept;
}

void PlayFeedback::RecycleAllAnimations() {
    // Resetting the counts is enough, since Effects() and Balls() expose only that many slots.
    effectCount_ = 0;
    ballCount_ = 0;
}

} // namespace Judgements
