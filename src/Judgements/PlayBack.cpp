// A recorded play replayed: the trace's presses, the recorded judgements and their re-application.
#include "src/Judgements/PlayBack.h"

#include "engine/core/Log.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayJudgements.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Judgements {

namespace {

using GamePlay::HitObject;
using GamePlay::HitStatus;
using GamePlay::HitType;
using GamePlay::InputStatus;
using GamePlay::JudgeLevel;

// Turns a finished play into records and plays them back. ConvertInputRecords cuts the raw trace
// into one record per press, and RecordNoteJudges saves each real note's judgement. During a
// replay, PlayBackJID attaches the saved judgements to the notes, and JudgePlayBack applies them
// in serial order. The two streams do not meet: recorded inputs only drive the OnInput callbacks,
// while results come from the saved judgements alone. Attaching must precede JudgePlayBack's
// Initialize, which builds its schedule from the attached data.
JudgeLevel LevelOfStatistic(std::uint8_t level) {
    switch (level) {
    case 35: return JudgeLevel::Exact;
    case 70: return JudgeLevel::Perfect;
    case 105:
    case 140: return JudgeLevel::Good;
    case 155: return JudgeLevel::Bad;
    case 255: return JudgeLevel::Miss;
    default: throw std::invalid_argument(fmt::format("recorded judge level {}", level));
    }
}

GamePlay::IJudgeFeedback::AnimationKind KindOf(const HitObject& note) {
    switch (note.Type) {
    case HitType::Fracture: return GamePlay::IJudgeFeedback::AnimationKind::Fracture;
    case HitType::Hold: return GamePlay::IJudgeFeedback::AnimationKind::Hold;
    default: return GamePlay::IJudgeFeedback::AnimationKind::Sparkle;
    }
}

} // namespace

// Fake notes are left out, matching ApplyJudgePlayBackInfo, which does not count them as lost.
// SerialEnd and LeaveTime are filled for holds only.
std::vector<NoteJudgeRecord> RecordNoteJudges(std::span<const std::unique_ptr<HitObject>> notes) {
    std::vector<NoteJudgeRecord> records;
    for (const auto& note : notes) {
        if (note->IsFake) {
            continue;
        }
        NoteJudgeRecord r;
        r.Index = note->Index;
        r.Bias = note->JudgeBias;
        r.StatisticLevel = note->ToStatisticJudgeLevel();
        r.SerialStart = note->JudgeSerialStart;
        if (const auto* hold = dynamic_cast<const GamePlay::HoldController*>(note.get())) {
            r.IsHold = true;
            r.SerialEnd = hold->JudgeSerialEnd;
            r.LeaveTime = hold->LeaveTime;
        }
        records.push_back(r);
    }
    return records;
}

// Builds one entry per judgement, two for a hold, due at the note's time plus the recorded bias: a
// head at 10.0 with bias -0.03 is due at 9.97. Notes without attached data are skipped.
void JudgePlayBack::Initialize() {
    timings_.clear();
    for (HitObject* note : HitObject::All()) {
        if (note->IsFake || !note->StartPlayBack) {
            continue;
        }
        timings_.push_back({note->From + note->StartPlayBack->Bias, note, false, note->StartPlayBack->JudgeSerialIndex});
        if (note->EndPlayBack) {
            timings_.push_back({note->To + note->EndPlayBack->Bias, note, true, note->EndPlayBack->JudgeSerialIndex});
        }
    }
    // Sorted by serial, not time, because UpdateJudgePlayBack compares an entry's position with
    // the count of judgements already made.
    std::stable_sort(timings_.begin(), timings_.end(),
                     [](const Timing& a, const Timing& b) { return a.SerialIndex < b.SerialIndex; });
    judgeIndex_.clear();
    const auto& objects = PlayJudgements::Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // MarkEndJudge takes a position in PlayJudgements' list, so each note's position is looked
        // up once here instead of searched for at each judgement.
        judgeIndex_[objects[i]] = i;
    }
}

void JudgePlayBack::Reset() {
    startIdx_ = 0;
    disabled_ = false;
    Initialize();
}

void JudgePlayBack::Fail(const std::string& code) {
    // Stops the judgement replay until the next Reset; a result with one judgement out of place
    // would no longer match the recording.
    disabled_ = true;
    if (ReportError) {
        ReportError({code, true});
    }
}

void JudgePlayBack::UpdateJudgePlayBack(float frameTime) {
    if (disabled_) {
        return;
    }
    const float t = Audio::AudioTimeUpdater::RawTime();
    JudgeResult& result = JudgeResult::Instance();
    const GamePlay::JudgeInputContext ctx;
    auto& feedback = GamePlay::IJudgeFeedback::Current();
    for (std::size_t i = startIdx_; i < timings_.size(); ++i) {
        const Timing& timing = timings_[i];
        // Entry i waits until i judgements have been counted and its time is within half a frame:
        // at 0.016 s per frame, an entry for 10.000 is applied from 9.992 on. Returning instead of
        // skipping keeps a later serial from overtaking an earlier one.
        if (static_cast<std::size_t>(result.JudgeSerial()) < i || t < timing.Time - frameTime / 2.0f) {
            return;
        }
        HitObject& note = *timing.TargetNote;
        auto* hold = dynamic_cast<GamePlay::HoldController*>(&note);
        if (!timing.IsHoldEnd) {
            // A head may only be applied to an untouched note. Any other status means something
            // else has already judged it.
            if (!note.StartPlayBack || note.Status != HitStatus::UnHit) {
                Fail(fmt::format("ERR_WRONG_START_JUDGE_STATE({})", i));
                return;
            }
            const GamePlay::PlayBackData& data = *note.StartPlayBack;
            feedback.ShowJudgeAnimation(note, data.Level, KindOf(note));
            feedback.PlayHitSnd(note.Type, data.Level);
            note.JudgeLevel = data.Level;
            note.JudgeBias = data.Bias;
            if (hold != nullptr) {
                // A hold that was hit stays in Wait until its end entry arrives; other notes
                // finish at once. The status must be set before AddJudgeStatus, whose argument is
                // derived from it.
                note.Status = data.Level == JudgeLevel::Miss ? HitStatus::Missed : HitStatus::Wait;
                if (!hold->IsActivated() && data.Level != JudgeLevel::Miss) {
                    hold->SetActiveStatus(true);
                }
            } else {
                note.Status = data.Level == JudgeLevel::Miss ? HitStatus::Missed : HitStatus::Completed;
            }
            PlayJudgements::AddJudgeStatus(GamePlay::JudgeStatus::Next(note.Status), note, ctx, nullptr);
            if (data.Level != JudgeLevel::Exact) {
                feedback.UpdateEarlyLateIndicator(data.Level, data.Bias, std::fabs(data.Bias));
            }
        } else {
            // Missed is accepted besides Wait, because a hold with a missed head still has an end
            // entry to count.
            if (!note.EndPlayBack || hold == nullptr ||
                (note.Status != HitStatus::Missed && note.Status != HitStatus::Wait)) {
                Fail(fmt::format("ERR_WRONG_END_JUDGE_STATE({})", i));
                return;
            }
            if (hold->IsActivated()) {
                hold->SetActiveStatus(false);
            }
            hold->ReleaseHitAni();
            const JudgeLevel startLevel = note.StartPlayBack ? note.StartPlayBack->Level : JudgeLevel::Miss;
            const JudgeLevel endLevel = note.EndPlayBack->Level;
            // The end is counted under its own level, so the head's level is swapped out just for
            // the call below.
            note.JudgeLevel = endLevel;
            note.Status = endLevel == JudgeLevel::Miss ? HitStatus::Missed : HitStatus::Completed;
            PlayJudgements::AddJudgeStatus(GamePlay::JudgeStatus::Next(note.Status), note, ctx, nullptr);
            // The hold keeps the level of its head, as in the live play.
            note.JudgeLevel = startLevel;
            // Shown only for a hold that was caught and then dropped; a missed head has already
            // updated the indicator at its own entry.
            if (startLevel != JudgeLevel::Miss && endLevel == JudgeLevel::Miss) {
                feedback.UpdateEarlyLateIndicator(JudgeLevel::Miss, -0.155f, 0.155f);
            }
        }
        // A hold in Wait is not marked yet, since its end is still to come.
        if (note.Status == HitStatus::Completed || note.Status == HitStatus::Missed) {
            if (const auto found = judgeIndex_.find(&note); found != judgeIndex_.end()) {
                PlayJudgements::MarkEndJudge(found->second);
            }
        }
        // Advances only once the entry is fully applied, so a wait resumes at the same entry on
        // the next frame.
        startIdx_ = i + 1;
    }
}

PlayBackJID::PlayBackJID(std::vector<InputReplayData> inputs, std::vector<NoteJudgeRecord> notes, bool keyboard)
    : inputs_(std::move(inputs)), notes_(std::move(notes)), keyboard_(keyboard) {}

// Returns false with records emptied and error filled when the trace is inconsistent, so no
// partial result gets out. On success each record is one press with at least one frame, ordered by
// start time.
bool PlayBackJID::ConvertInputRecords(std::span<const InputTraceData> trace, std::vector<InputReplayData>& records,
                                      PlayBackError& error) {
    records.clear();
    // The signature groups in order of first appearance.
    std::vector<std::int32_t> order;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        auto& group = groups[trace[i].Signature];
        if (group.empty()) {
            order.push_back(trace[i].Signature);
        }
        group.push_back(i);
    }
    const auto fail = [&](std::string code) {
        records.clear();
        error = {std::move(code), false};
        return false;
    };
    // Each finger or key is walked on its own, since entries of several can interleave in the
    // trace. A release is held back at first: a second release replaces it, and a new press sends
    // the walk back to let it through.
    for (const std::int32_t signature : order) {
        const auto& entries = groups[signature];
        InputReplayData current;
        current.Signature = signature;
        float last = -114514.0f;
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t heldRelease = kNone;
        std::int32_t depth = 1;
        // The four lists have been moved out, so current is rebuilt from scratch for the next
        // press. FrameIndex stays -1 until OnInitialize or OnReset sets it to 0.
        const auto close = [&] {
            current.Signature = signature;
            current.FrameIndex = -1;
            records.push_back(std::move(current));
            current = {};
            depth = 1;
            heldRelease = kNone;
        };
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const InputTraceData& e = trace[entries[k]];
            // Only the low four bits carry the status: 0x12 reads as 2.
            const auto st = static_cast<std::int32_t>(e.VexState & 0x0F);
            if (st > 2) {
                return fail(fmt::format("ERR_WRONG_INPUT_STATE({})", st));
            }
            const auto status = static_cast<InputStatus>(st);
            if (status == InputStatus::FirstFrame) {
                if (heldRelease != kNone) {
                    if (heldRelease + 1 != k) {
                        // Entries of this finger or key after its release and before its next
                        // press: stepping back to the release would land on them forever.
                        return fail(fmt::format("ERR_WRONG_INPUT_STATE({})", st));
                    }
                    // With depth 0 the release passes the hold-back test on its second visit and
                    // closes the record; the press is then read again and opens a new one. For a
                    // release at position 0, k wraps round and the loop's increment brings it back
                    // to 0.
                    depth = 0;
                    k = heldRelease - 1; // the release again, now let through
                    heldRelease = kNone;
                    continue;
                }
                depth = 1;
            } else if (status == InputStatus::LastFrame && depth >= 1) {
                heldRelease = k;
                --depth;
                continue;
            } else if (heldRelease != kNone && status == InputStatus::Lasting) {
                // A finger or key cannot still be held after its release without a new press.
                return fail(fmt::format("ERR_WRONG_INPUT_STATE({})", st));
            }
            // The four lists grow together, so one frame index is valid in all of them.
            current.Frames.push_back({e.PositionX / 4.0f, e.PositionY / 4.0f});
            current.Status.push_back(status);
            current.PlatformStates.push_back(static_cast<std::int32_t>(e.State));
            current.Timings.push_back(e.RawTime);
            // last carries over from press to press of the same finger or key. Equal times are
            // allowed; only a step backwards fails.
            if (e.RawTime < last) {
                return fail(fmt::format("ERR_TIME_NOT_INCREMENTAL({},{})", e.RawTime, last));
            }
            last = e.RawTime;
            if (status == InputStatus::LastFrame) {
                close();
            }
        }
        // Frames that no release has closed, such as those of a finger still down when the trace
        // ends, form a record as well.
        if (!current.Frames.empty()) {
            close();
        }
    }
    // OnUpdate stops at the first record that starts too late, so it needs this order.
    std::stable_sort(records.begin(), records.end(), [](const InputReplayData& a, const InputReplayData& b) {
        return a.Timings.front() < b.Timings.front();
    });
    return true;
}

void PlayBackJID::Report(const PlayBackError& error) {
    // The judgements are applied at initialisation and again by the reset of the same load.
    if (ReportError && error.Code != lastReported_) {
        ReportError(error);
    }
    lastReported_ = error.Code;
}

// Old data is cleared from every note first, so a retry starts from the records alone. An unknown
// index ends the work at once, leaving the notes handled before it with their data.
bool PlayBackJID::ApplyJudgePlayBackInfo() {
    std::unordered_map<std::int32_t, HitObject*> byIndex;
    for (HitObject* note : HitObject::All()) {
        byIndex[note->Index] = note;
        note->StartPlayBack.reset();
        note->EndPlayBack.reset();
    }
    for (const NoteJudgeRecord& r : notes_) {
        const auto found = byIndex.find(r.Index);
        if (found == byIndex.end()) {
            Report({fmt::format("ERR_INVALID_NOTE_INDEX({})", r.Index), true});
            return false;
        }
        HitObject& note = *found->second;
        // A grade byte that LevelOfStatistic does not know throws here.
        note.StartPlayBack = GamePlay::PlayBackData{LevelOfStatistic(r.StatisticLevel), r.Bias, r.SerialStart};
        if (note.Type == HitType::Hold) {
            GamePlay::PlayBackData end;
            end.JudgeSerialIndex = r.SerialEnd;
            // A negative LeaveTime stands for a hold that was never let go, so it ends exactly on
            // time.
            if (r.LeaveTime < 0.0f) {
                end.Level = JudgeLevel::Exact;
                end.Bias = 0;
            } else {
                // Letting go up to 0.35 s before the end still counts as Exact. For an end at
                // 12.0, leaving at 11.7 is Exact with bias -0.3 and leaving at 11.5 is a Miss with
                // bias -0.5; either way the entry falls due at the moment of leaving.
                end.Level = note.To - r.LeaveTime <= 0.35f ? JudgeLevel::Exact : JudgeLevel::Miss;
                end.Bias = r.LeaveTime - note.To;
            }
            if (note.StartPlayBack->Level == JudgeLevel::Miss) {
                end.Level = JudgeLevel::Miss;
                // Moves the end to the moment the head was missed. For a hold from 10 to 12 with
                // head bias 0.16 this gives -1.84, and 12 - 1.84 = 10.16 is also when the head is
                // due.
                end.Bias = note.StartPlayBack->Bias - (note.To - note.From);
            }
            note.EndPlayBack = end;
        }
    }
    std::int32_t lost = 0;
    for (HitObject* note : HitObject::All()) {
        lost += !note->IsFake && !note->StartPlayBack;
    }
    Engine::Log::Info(fmt::format("{} notes have no playback judge info", lost));
    if (lost > 0) {
        Report({fmt::format("ERR_JUDGE_INFO_LOST({})", lost), true});
        return false;
    }
    return true;
}

void PlayBackJID::OnInitialize(JudgeInputManager&) {
    // The callback is copied, so ReportError has to be set before initialisation to reach the
    // judgement replay.
    judges_.ReportError = ReportError;
    ApplyJudgePlayBackInfo();
    inputTick_ = 0;
    for (auto& record : inputs_) {
        record.HasVisual = false;
        record.FrameIndex = 0;
    }
    judges_.Initialize();
}

void PlayBackJID::OnReset() {
    inputTick_ = 0;
    for (auto& record : inputs_) {
        record.HasVisual = false;
        record.FrameIndex = 0;
    }
    // Attaching comes before judges_.Reset, which rebuilds the schedule from the notes and also
    // lifts an earlier failure.
    ApplyJudgePlayBackInfo();
    judges_.Reset();
}

void PlayBackJID::SendInputUpdates(float t, InputReplayData& record) {
    const auto frames = static_cast<std::int32_t>(record.Timings.size());
    // Catches up on every recorded frame whose time has come, so a slow frame can send several in
    // a row. A finished record has FrameIndex == frames and sends nothing more.
    while (record.FrameIndex < frames && t >= record.Timings[static_cast<std::size_t>(record.FrameIndex)]) {
        record.HasVisual = true;
        if (OnInput) {
            OnInput(record, record.FrameIndex);
        }
        ++record.FrameIndex;
        if (record.FrameIndex == frames) {
            // Runs once per record and before HasVisual is cleared, so the callback still sees it
            // set.
            if (OnInputFinished) {
                OnInputFinished(record);
            }
            record.HasVisual = false;
        }
    }
}

void PlayBackJID::OnUpdate(JudgeInputManager&) {
    const float t = Audio::AudioTimeUpdater::RawTime() + 0.5f * FrameTime;
    // Each record must have at least one timing, because front() is read without a check.
    for (std::size_t i = inputTick_; i < inputs_.size() && inputs_[i].Timings.front() <= t; ++i) {
        SendInputUpdates(t, inputs_[i]);
        // inputTick_ moves only past finished records at the front. If record 0 runs from 2 s to 6
        // s and record 1 from 3 s to 4 s, it stays at 0 until 6 s, then passes both in the same
        // loop.
        if (i == inputTick_ && inputs_[i].FrameIndex == static_cast<std::int32_t>(inputs_[i].Timings.size())) {
            inputTick_ = i + 1;
        }
    }
    // Judgements follow the inputs, so a frame's input callbacks run before the feedback of its
    // judgements.
    judges_.UpdateJudgePlayBack(FrameTime);
}

} // namespace Judgements
