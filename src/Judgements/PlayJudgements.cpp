// The judgement engine's passes and the application of the notes' answers.
#include "src/Judgements/PlayJudgements.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/LineController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Judgements {

namespace {

using Audio::AudioTimeUpdater;
using Charts::GameSettings;
using GamePlay::HitObject;
using GamePlay::HitStatus;
using GamePlay::HitType;
using GamePlay::IJudgeFeedback;
using GamePlay::JudgeInputContext;
using GamePlay::JudgeLevel;
using GamePlay::JudgeStatus;
using GamePlay::MappedInputData;
using Modifiers::Modifier;
using Modifiers::ModifierManager;

constexpr JudgeStatus kMissedByTime{false, true, true, false, HitStatus::Missed};
constexpr JudgeStatus kAutoTap{false, true, true, false, HitStatus::Completed};
// An automatic hold goes to Wait instead of Completed, so from the next frame on the TryKeep pass
// of CallJudgeEvents decides when it ends.
constexpr JudgeStatus kAutoHold{false, false, true, false, HitStatus::Wait};

IJudgeFeedback::AnimationKind KindOf(const HitObject& note) {
    switch (note.Type) {
    case HitType::Fracture: return IJudgeFeedback::AnimationKind::Fracture;
    case HitType::Hold: return IJudgeFeedback::AnimationKind::Hold;
    default: return IJudgeFeedback::AnimationKind::Sparkle;
    }
}

// World position of the head of a note's line (the line's own position without a scene).
Engine::Vector2 LineHead(const GamePlay::LineController& line) {
    if (line.Line != nullptr) {
        const Engine::Vector3 p = line.Line->Position();
        return {p.x, p.y};
    }
    return {line.x, line.y};
}

} // namespace

// Windows are tried from the tightest outwards and include their bounds, early and late alike.
// Index 0 gives level 4 (Exact), index 3 gives level 1, and anything beyond the last window is a
// Miss. Initialize must have filled judgeAreas_ first.
JudgeLevel PlayJudgements::LevelFromBias(float bias) {
    const float absBias = std::fabs(bias);
    for (std::size_t i = 0; i < judgeAreas_.size(); ++i) {
        if (absBias <= judgeAreas_[i]) {
            return static_cast<JudgeLevel>(4 - static_cast<std::int32_t>(i));
        }
    }
    return JudgeLevel::Miss;
}

// Builds the judging list from the notes that exist now, so it must run after the chart's notes
// are created. The list borrows the pointers and does not own them.
void PlayJudgements::Initialize() {
    // Listeners added before this call are lost; register them afterwards.
    OnHitNote.clear();
    OverrideHitEffect = nullptr;
    JudgeResult::LegacyHPDropRate = 0;
    JudgeResult::LegacyHPRecoveryRate = 0;
    judgeAreas_ = {GameSettings::EXACT_JUDGE_WINDOW, GameSettings::PERFECT_JUDGE_WINDOW,
                   GameSettings::GOOD_JUDGE_WINDOW, GameSettings::BAD_JUDGE_WINDOW};
    objects_.clear();
    for (HitObject* note : HitObject::All()) {
        if (!note->IsFake) {
            objects_.push_back(note);
        }
    }
    // SearchActiveHitObjects stops at the first note beyond its limit, which works only with the
    // notes in time order.
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const HitObject* a, const HitObject* b) { return a->From < b->From; });
    // Notes within 0.1 ms of each other are ordered by kind (Tap, Hold, Drag, Fracture).
    for (std::size_t begin = 0; begin < objects_.size();) {
        std::size_t end = begin + 1;
        // Each note is compared with its predecessor, not with the first of the group, so a group
        // can span more than 0.1 ms: 1.00000, 1.00008 and 1.00016 form one.
        while (end < objects_.size() && std::fabs(objects_[end]->From - objects_[end - 1]->From) <= 0.0001f) {
            ++end;
        }
        if (end - begin > 1) {
            std::stable_sort(objects_.begin() + static_cast<std::ptrdiff_t>(begin),
                             objects_.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const HitObject* a, const HitObject* b) { return a->Type < b->Type; });
        }
        begin = end;
    }
    Engine::Log::Info(fmt::format("待判定：{}", objects_.size()));
    // Runs parallel to objects_: 1 marks a note that has left judgement. Flags are used because
    // the passes walk by index and an erase in the middle would shift the notes under them.
    endJudge_.assign(objects_.size(), 0);
    activeStart_ = 0;
    activeEnd_ = 0;
    if (ModifierManager::Cache(Modifier::AutoPlay)) {
        for (HitObject* note : objects_) {
            // Notes in AutoHit are skipped by the input and time-out passes, which take only UnHit
            // notes, and are hit by the automatic pass when their time comes.
            note->Status = HitStatus::AutoHit;
        }
    }
}

void PlayJudgements::Clear() {
    objects_.clear();
    endJudge_.clear();
    activeStart_ = activeEnd_ = 0;
}

// Moves the range [activeStart_, activeEnd_) over the sorted notes. The start passes only an
// unbroken run of finished notes: with flags 1, 1, 0, 1 it stops at index 2, and the finished note
// at index 3 stays in range. That is why each pass also checks live().
void PlayJudgements::SearchActiveHitObjects() {
    const auto count = static_cast<std::int32_t>(objects_.size());
    while (activeStart_ < count && endJudge_[static_cast<std::size_t>(activeStart_)] != 0) {
        ++activeStart_;
    }
    const float limit = AudioTimeUpdater::RawTime() + GameSettings::VALID_JUDGE_WINDOW;
    activeEnd_ = activeStart_;
    while (activeEnd_ < count && !(objects_[static_cast<std::size_t>(activeEnd_)]->From > limit)) {
        ++activeEnd_;
    }
}

// Runs one frame of judgement in a fixed order: fractures, inputs, held holds, automatic hits,
// pending judgements, time-outs. Each pass sees the statuses the earlier ones wrote, and
// ProcessJudgeStatus applies every answer.
void PlayJudgements::CallJudgeEvents(const JudgeInputContext& ctx, JudgePolicy policy, float frameTime) {
    if (JudgeResult::Instance().Status != ResultStatus::None) {
        return;
    }
    SearchActiveHitObjects();
    // A replay needs only the refreshed range here; JudgePlayBack applies the recorded judgements
    // itself.
    if (policy == JudgePolicy::PlayBack) {
        return;
    }
    const float t = AudioTimeUpdater::RawTime();
    const auto live = [](std::int32_t i) { return endJudge_[static_cast<std::size_t>(i)] == 0; };
    const auto note = [](std::int32_t i) -> HitObject& { return *objects_[static_cast<std::size_t>(i)]; };

    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        if (live(i) && note(i).Status == HitStatus::UnHit && note(i).Type == HitType::Fracture) {
            ProcessJudgeStatus(ctx, note(i).TryErode(t), nullptr, note(i), false);
        }
    }
    // Every input of the frame is judged at its own time before any note times out at the frame's
    // time: a press still inside a note's window that the frame reports after the window's end
    // still hits it. Pending judgements are settled before the time-outs as well, so a note
    // held back by a pending input is counted at its pending level, never as a time-out.
    for (MappedInputData& input : ctx.MappedInputs) {
        if (input.IsRemoved) {
            continue;
        }
        const float ut = input.UpdateTime;
        bool hasBest = false;
        JudgeStatus bestStatus;
        HitObject* bestNote = nullptr;
        bool bestPending = false;
        float bestTime = 1e9f;
        float bestDistance = std::numeric_limits<float>::max();
        for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
            if (!live(i)) {
                continue;
            }
            HitObject& n = note(i);
            // A note with a pending judgement normally stays UnHit, so a later input can still
            // reach it and replace the pending one if it is nearer.
            if (n.Status != HitStatus::UnHit || std::fabs(ut - n.From) > GameSettings::VALID_JUDGE_WINDOW) {
                continue;
            }
            // By default a fracture needs the input on the note itself, while other kinds need it
            // only on their line. IgnorePosition skips this test, and any other policy judges
            // nothing here.
            if (policy == JudgePolicy::Default) {
                const bool touched = n.Type == HitType::Fracture ? input.TouchesNote(&n) : input.TouchesLine(n.Line());
                if (!touched) {
                    continue;
                }
            } else if (policy != JudgePolicy::IgnorePosition) {
                continue;
            }
            const JudgeStatus status = n.TryJudge(ctx, input);
            // Without positions there is no nearest note to look for, so answers are applied at
            // once in time order. What the earlier note wrote to the input, such as Occupied, is
            // there when the next one is asked.
            if (policy == JudgePolicy::IgnorePosition) {
                ProcessJudgeStatus(ctx, status, &input, n, false);
                continue;
            }
            const Engine::Vector2 head = LineHead(*n.Line());
            const float dx = input.DownPosition.x - head.x;
            const float dy = input.DownPosition.y - head.y;
            const float d = dx * dx + dy * dy;
            // A note must be strictly nearer and at most 1 ms later than the best so far. With a
            // best at 10.000 s, a nearer note at 10.0005 s replaces it, but one at 10.2 s does
            // not, however near it is.
            if (d < bestDistance && (n.From <= bestTime || std::fabs(n.From - bestTime) <= 0.001f)) {
                // An answer that leaves the input free still updates bestTime and bestDistance,
                // but never becomes bestNote.
                if (status.OccupyInput()) {
                    hasBest = true;
                    bestStatus = status;
                    bestNote = &n;
                    // Remembers the flag as it was when this note was chosen, because answers
                    // applied to other notes later in the loop can set IsPending on the same
                    // input.
                    bestPending = input.IsPending;
                }
                bestTime = n.From;
                bestDistance = d;
            }
            if (!status.OccupyInput()) {
                ProcessJudgeStatus(ctx, status, &input, n, false);
            }
        }
        // The occupying answer waits until all candidates have been seen, so one input occupies at
        // most one note under the default policy.
        if (hasBest) {
            const bool saved = input.IsPending;
            input.IsPending = bestPending;
            ProcessJudgeStatus(ctx, bestStatus, &input, *bestNote, false);
            input.IsPending = saved;
        }
    }
    bool hasValidInput = false;
    for (const MappedInputData& input : ctx.MappedInputs) {
        // One input that is still due counts for every hold, whatever line it is on. DueTime can
        // lie ahead of the input's own time, as ProcessJudgeStatus moves it to the end of a hold.
        if (!input.IsRemoved && input.DueTime >= t) {
            hasValidInput = true;
            break;
        }
    }
    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        // This includes holds whose head was hit by the input pass of this same frame.
        if (live(i) && note(i).Status == HitStatus::Wait) {
            ProcessJudgeStatus(ctx, note(i).TryKeep(hasValidInput), nullptr, note(i), false);
        }
    }
    // Half a frame of lead picks the frame nearest the note. At 60 frames per second the lead is
    // about 0.0083 s, so a note at 10.000 s is hit in the frame at 9.992 s and not one frame
    // later.
    const float early = -0.5f * frameTime;
    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        if (live(i) && note(i).Status == HitStatus::AutoHit && t - note(i).From >= early) {
            ProcessJudgeStatus(ctx, note(i).Type == HitType::Hold ? kAutoHold : kAutoTap, nullptr, note(i), true);
        }
    }
    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        if (!live(i) || !note(i).IsPendingJudge) {
            continue;
        }
        HitObject& n = note(i);
        // The sound does not wait for the pending judgement but plays at the note's time at full
        // volume; SndPlayed stops ProcessJudgeStatus from playing it again.
        if (!n.SndPlayed && t - n.From >= early) {
            IJudgeFeedback::Current().PlayHitSnd(n.Type, JudgeLevel::Exact);
            n.SndPlayed = true;
        }
        const float a = std::fabs(n.PendingBias);
        // A press 0.06 s early is settled once the song is 0.06 s past the note, because from then
        // on no new press can be nearer. A pending press inside the Exact window is settled at
        // once.
        if (t - n.From >= a || a <= GameSettings::EXACT_JUDGE_WINDOW) {
            const JudgeStatus pending = n.PendingStatus;
            // IsPendingJudge must still be set during this call: only then does ProcessJudgeStatus
            // use PendingBias in place of the current, later time.
            ProcessJudgeStatus(ctx, pending, nullptr, n, false);
            n.IsPendingJudge = false;
        }
    }
    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        // The strict comparison matches the input pass, which still accepts a press exactly at the
        // edge of the window.
        if (live(i) && note(i).Status == HitStatus::UnHit && !note(i).IsPendingJudge &&
            t - note(i).From > GameSettings::VALID_JUDGE_WINDOW) {
            ProcessJudgeStatus(ctx, kMissedByTime, nullptr, note(i), false);
        }
    }
}

void PlayJudgements::SetEndJudge(HitObject& note) {
    // Starts at activeStart_ because the notes before it are already finished, and runs past
    // activeEnd_ so that a note outside the current range is found too.
    for (std::size_t i = static_cast<std::size_t>(activeStart_); i < objects_.size(); ++i) {
        if (objects_[i] == &note) {
            endJudge_[i] = 1;
            return;
        }
    }
}

// Applies one answer to one note: claims the input, stores or settles the judgement, counts it,
// then moves the status. A null input means the answer comes from time alone, and the current song
// time is used.
void PlayJudgements::ProcessJudgeStatus(const JudgeInputContext& ctx, JudgeStatus status, MappedInputData* input,
                                        HitObject& note, bool autoplay) {
    HitStatus next = status.NextStatus();
    const float ut = input != nullptr ? input->UpdateTime : 0.0f;
    if (input != nullptr) {
        // A pending judgement gives way only to an input at least as near. With -0.03 s pending, a
        // press at +0.05 s is dropped before it claims anything, while one at +0.02 s goes on.
        if (note.IsPendingJudge && std::fabs(ut - note.From) > std::fabs(note.PendingBias)) {
            return;
        }
        if (status.OccupyInput()) {
            input->Occupied = &note;
            // Only a hold that ends later than the current hold due time extends it. The input's
            // DueTime then lets it count as valid in the TryKeep pass until that hold's end.
            if (note.Type == HitType::Hold && note.To > ctx.HoldDueTime()) {
                ctx.UpdateHoldDueTime(note);
                input->DueTime = note.To;
            }
        }
        // Must come before inputPending is read below, so that an answer that makes the input
        // pending is itself treated as pending.
        if (status.PendingInput()) {
            input->IsPending = true;
        }
    }
    const bool inputPending = input != nullptr && input->IsPending;
    // A pending note has to stay live, or the pending pass of CallJudgeEvents would skip it and
    // never settle it.
    if (status.Disconnect() && !inputPending) {
        SetEndJudge(note);
    }
    // Nothing is scored yet: the answer and its bias are parked on the note until the pending pass
    // hands them back without an input.
    if (status.CanJudge() && inputPending) {
        note.PendingInputData = input;
        note.PendingStatus = status;
        note.PendingBias = ut - note.From;
        note.IsPendingJudge = true;
    }
    if (status.CanJudge() && !inputPending) {
        const float time = input != nullptr ? ut : AudioTimeUpdater::RawTime();
        const float measured = time - note.From;
        float bias = measured;
        // The nearer of the parked and the current bias counts, so a press at -0.03 s settled
        // later keeps -0.03 s. The flag is cleared only after this test.
        if (note.IsPendingJudge && std::fabs(note.PendingBias) < std::fabs(bias)) {
            bias = note.PendingBias;
        }
        JudgeLevel level;
        note.IsPendingJudge = false;
        // A recorded judgement replaces the measured one, but autoplay overrides even the record
        // with Exact and a bias of 0.
        if (note.StartPlayBack) {
            bias = note.StartPlayBack->Bias;
            level = note.StartPlayBack->Level;
            if (autoplay) {
                level = JudgeLevel::Exact;
                bias = 0;
            }
        } else if (autoplay) {
            level = JudgeLevel::Exact;
            bias = 0;
        } else {
            level = LevelFromBias(bias);
        }
        // Timing does not grade a fracture: it is Exact unless the answer says Missed.
        if (note.Type == HitType::Fracture) {
            level = next == HitStatus::Missed ? JudgeLevel::Miss : JudgeLevel::Exact;
            bias = 0;
        }
        // Raises any level above Miss to Exact; a Miss stays a Miss.
        if (note.IsAlwaysPerfect && level > JudgeLevel::Miss) {
            level = JudgeLevel::Exact;
            bias = 0;
        }
        if (level == JudgeLevel::Exact) {
            note.JudgeLevel = JudgeLevel::Exact;
        } else {
            if (GameSettings::EnableHitBiasIndicator) {
                // The bias may come from a record or a parked press, whereas the last argument is
                // the distance measured now.
                IJudgeFeedback::Current().UpdateEarlyLateIndicator(level, bias, std::fabs(measured));
            }
            note.JudgeLevel = level;
            if (level == JudgeLevel::Miss) {
                // Without this a hold with a missed head could still go to Wait and be held.
                next = HitStatus::Missed;
            }
        }
        // Written before the animation, because PlayFeedback::EffectKey reads JudgeBias to tell
        // the Good effect from the Great one.
        note.JudgeBias = bias;
        IJudgeFeedback::Current().ShowJudgeAnimation(note, level, KindOf(note));
        // A hold is counted twice: its head here and its end in the block below. A head judged
        // Miss has set next to Missed, so its end is counted within this same call.
        if (note.Type == HitType::Hold) {
            JudgeStatus head = status;
            head.SetNextStatus(next);
            AddJudgeStatus(head, note, ctx, input);
        }
        if (level != JudgeLevel::Miss && !note.SndPlayed) {
            note.SndPlayed = true;
            // A drag is judged by time while a key is held: its sound is not tied to a press.
            const bool pressed = input != nullptr && note.Type != HitType::Drag && input->ProduceStamp != 0;
            if (pressed)
                IJudgeFeedback::Current().PlayPressHitSnd(note.Type, level, input->ProduceStamp);
            else
                IJudgeFeedback::Current().PlayHitSnd(note.Type, level);
        }
    }
    if ((next == HitStatus::Completed || next == HitStatus::Missed) && !inputPending) {
        // A recorded end decides alone whether the note counts as hit; otherwise the status does.
        const bool hit = note.EndPlayBack ? note.EndPlayBack->Level != JudgeLevel::Miss : next == HitStatus::Completed;
        if (hit) {
            for (const auto& listener : OnHitNote) {
                listener(note);
            }
            // The end of a hold counts as Exact, and the head's level is put back afterwards. A
            // hold with a Good head thus adds one Good and one Exact, and the note still reads
            // Good.
            if (note.Type == HitType::Hold && note.JudgeLevel != JudgeLevel::Miss) {
                const JudgeLevel head = note.JudgeLevel;
                note.JudgeLevel = JudgeLevel::Exact;
                AddJudgeStatus(JudgeStatus::Next(HitStatus::Completed), note, ctx, input);
                note.JudgeLevel = head;
            } else {
                AddJudgeStatus(JudgeStatus::Next(HitStatus::Completed), note, ctx, input);
            }
        } else {
            // AddJudgeStatus overwrites the level with Miss, so the earlier one is restored: a
            // hold let go after a Good head keeps Good as its own level.
            const JudgeLevel kept = note.JudgeLevel;
            AddJudgeStatus(JudgeStatus::Next(HitStatus::Missed), note, ctx, input);
            note.JudgeLevel = kept;
        }
    }
    if (next == HitStatus::Keep) {
        return;
    }
    if (input == nullptr) {
        note.Status = next;
    } else if (inputPending) {
        // While the input is pending, AutoHit is the only status taken over; otherwise the note
        // keeps its status until the judgement is settled.
        if (next == HitStatus::AutoHit) {
            note.Status = next;
        }
    } else {
        note.Status = next;
    }
    if (next == HitStatus::AutoHit && input != nullptr) {
        input->DueTime = ctx.HoldDueTime();
    }
    // A note judged for good leaves judgement even when its answer did not disconnect it (a tap
    // or a hold's end judged by an input): otherwise the active range would never pass it and
    // the play would never end.
    if ((note.Status == HitStatus::Completed || note.Status == HitStatus::Missed) && !inputPending) {
        SetEndJudge(note);
    }
}

// Counts one judgement: statistics first, then health, combo and the retry modifiers. The caller
// must have set note.JudgeLevel, since only a Missed status overrides it here.
void PlayJudgements::AddJudgeStatus(JudgeStatus status, HitObject& note, const JudgeInputContext&,
                                    MappedInputData*) {
    JudgeResult& result = JudgeResult::Instance();
    if (status.NextStatus() == HitStatus::Missed) {
        note.JudgeLevel = JudgeLevel::Miss;
    }
    // Fractures add neither to Hit nor to the combo, but a missed one still breaks the combo
    // below.
    if (note.Type != HitType::Fracture) {
        ++result.Hit;
    }
    result.AddJudge(note);
    if (ISweetDreamMode* mode = JudgeResult::SweetDream; mode != nullptr && !JudgeResult::ReplayPlaying) {
        // The mode is told before the health is read, so a change it makes there is included in
        // hp.
        mode->OnHitNote(note, status);
        const float hp = result.HP();
        switch (note.JudgeLevel) {
        case JudgeLevel::Good:
            // The damage offered for a Good never exceeds the distance to the limit: with hp 53, a
            // limit of 50 and a factor of 1 it is 3, not 12. Bad and Miss below have no such cap.
            if (hp > mode->HPGoodLimit()) {
                result.SetHP(hp - mode->OnDamage(JudgeLevel::Good,
                                                 std::min(hp - mode->HPGoodLimit(), mode->HPDropFactor() * 12.0f), note));
            }
            break;
        case JudgeLevel::Bad:
        case JudgeLevel::Miss:
            result.SetHP(hp - mode->OnDamage(note.JudgeLevel, mode->HPDropFactor() * 8.0f, note));
            break;
        case JudgeLevel::Perfect:
        case JudgeLevel::Exact:
            // The chance falls with the size of the bias, early or late alike.
            if (mode->Random01() <= 1.0f - std::fabs(note.JudgeBias) / 0.07f) {
                const bool small = note.Type == HitType::Drag || note.Type == HitType::Fracture || note.IsAlwaysPerfect;
                const float heal =
                    small ? 0.03f : std::min(static_cast<float>(result.Combo()) * 0.25f, 4.0f) * 0.1f;
                result.SetHP(hp + mode->OnHeal(note.JudgeLevel, heal * mode->HPRecoverFactor(), note));
            }
            break;
        }
    }
    // Good keeps the combo alive; only Bad and Miss end it.
    if (note.JudgeLevel < JudgeLevel::Good) {
        IJudgeFeedback::Current().PlayComboState("ComboBreak");
        result.SetCombo(0);
    } else if (note.Type != HitType::Fracture) {
        IJudgeFeedback::Current().PlayComboState("ComboBounce");
        result.SetCombo(result.Combo() + 1);
    }
    const JudgeLevel level = note.JudgeLevel;
    // The retry is asked for last, when the score, health and combo of this note are already
    // written.
    const auto ask = [] {
        if (SoftRetry) {
            SoftRetry();
        }
    };
    // The three modifiers differ only in the best level they reject: Perfect for III, Good for II
    // and Bad for I. Each one that is on asks by itself.
    if (ModifierManager::Cache(Modifier::PerfectionismIII) && level <= JudgeLevel::Perfect) {
        ask();
    }
    if (ModifierManager::Cache(Modifier::PerfectionismII) && level <= JudgeLevel::Good) {
        ask();
    }
    if (ModifierManager::Cache(Modifier::PerfectionismI) && level <= JudgeLevel::Bad) {
        ask();
    }
}

// Shows the break effect on every hold still being held, without judging: status, score and combo
// stay untouched. The range is the one left by the last SearchActiveHitObjects.
void PlayJudgements::ShowBrokenHolds() {
    for (std::int32_t i = activeStart_; i < activeEnd_; ++i) {
        HitObject& n = *objects_[static_cast<std::size_t>(i)];
        if (n.Status == HitStatus::Wait && endJudge_[static_cast<std::size_t>(i)] == 0) {
            IJudgeFeedback::Current().ShowJudgeAnimation(n, JudgeLevel::Miss, IJudgeFeedback::AnimationKind::Fracture);
        }
    }
}

} // namespace Judgements
