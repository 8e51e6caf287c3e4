// The running result: counters, combo counter and caps, loss, bomb HP, accuracy and score.
#include "src/Judgements/JudgeResult.h"

#include "src/Audio/AudioTimeUpdater.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GamePlay/HitObject.h"
#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <stdexcept>

namespace Judgements {

namespace {

using GamePlay::HitObject;
using GamePlay::HitType;

// Keeps the running numbers of a play. Reset sizes the combo counter's caps to the chart; AddJudge
// then numbers each judgement, files its grade and moves the counter, accuracy points, bomb HP and
// loss. Accuracy and Score are worked out on demand from those totals together with Hit and
// MaxCombo. AddJudge reads Hit but does not raise it, and the combo changes through SetCombo, so
// the code that counts a judgement has to keep those two in step.
[[noreturn]] void ThrowJudge() { throw std::out_of_range("judge"); }

} // namespace

std::int32_t& JudgeResultStatistic::operator[](StatisticJudgeLevel level) {
    switch (level) {
    case StatisticJudgeLevel::Exact: return Exact;
    case StatisticJudgeLevel::Perfect: return Perfect;
    case StatisticJudgeLevel::Great: return Great;
    case StatisticJudgeLevel::Good: return Good;
    case StatisticJudgeLevel::Bad: return Bad;
    case StatisticJudgeLevel::Miss: return Miss;
    }
    ThrowJudge();
}

std::int32_t& JudgeResultStatistic::operator[](StatisticFractureJudgeLevel level) {
    switch (level) {
    case StatisticFractureJudgeLevel::Exact: return FractureExact;
    case StatisticFractureJudgeLevel::Miss: return FractureMiss;
    }
    ThrowJudge();
}

// JudgeLevel has no Great of its own, so two stored grades share its Good. The fracture counters
// are not reachable through this indexer.
std::int32_t JudgeResultStatistic::operator[](GamePlay::JudgeLevel level) const {
    switch (level) {
    case GamePlay::JudgeLevel::Miss: return Miss;
    case GamePlay::JudgeLevel::Bad: return Bad;
    case GamePlay::JudgeLevel::Good: return Great + Good;
    case GamePlay::JudgeLevel::Perfect: return Perfect;
    case GamePlay::JudgeLevel::Exact: return Exact;
    }
    ThrowJudge();
}

JudgeResult::JudgeResult() = default;

// The scaled caps meet the defaults at 800 judgements: 12 * 800 / 50 = 192. A chart of 100 gets
// 24, 16, 12, 10 and 8. No cap falls below 1, even for an empty chart, which keeps the divisions
// by caps_.Perfect valid.
JudgeResult::Caps JudgeResult::CapsFor(std::int32_t t) {
    if (t > 800) {
        return {};
    }
    const auto cap = [t](std::int32_t k) { return k * t <= 49 ? 1 : k * t / 50; };
    return {cap(12), cap(8), cap(6), cap(5), cap(4)};
}

void JudgeResult::Reset(const Corvik::Beatmaps::BeatmapModel& chart) {
    Playing = &chart;
    Hit = MaxCombo = Early = Late = combo_ = 0;
    hp_ = 100;
    Status = ResultStatus::None;
    SongUnfinished = false;
    DeadTime = std::chrono::system_clock::now();
    Statistic.Clear();
    // Playing must already be set here, because TotalCombo reads it.
    const auto t = static_cast<std::int32_t>(TotalCombo());
    caps_ = CapsFor(t);
    // The counter starts full, so a play of nothing but Exact adds the whole cap at each judgement
    // and loses nothing.
    comboCounterCurrent_ = caps_.Perfect;
    loss_ = 0;
    comboAccumulated_ = 0;
    accuracyScore_ = 0;
    isAP_ = true;
    judgeSerial_ = 0;
    bombHP_ = MaxBombHP;
    accTrace_.clear();
    // Gives back the previous play's buffer before reserving for this chart. One judgement adds at
    // most one entry, so t is enough.
    accTrace_.shrink_to_fit();
    accTrace_.reserve(static_cast<std::size_t>(std::max(t, 0)));
}

std::int64_t JudgeResult::TotalCombo() const { return Playing != nullptr ? Playing->ComboCount() : 0; }

void JudgeResult::AddJudge(HitObject& note) {
    // A hold is judged in two phases: the first call finds -1 and stores the head's serial, the
    // second stores the end's. Fractures take a serial too, so serials number every judgement in
    // order, and the replay depends on that order.
    if (note.Type == HitType::Hold) {
        auto& hold = static_cast<GamePlay::HoldController&>(note);
        if (hold.JudgeSerialStart == -1) {
            hold.JudgeSerialStart = judgeSerial_;
        } else {
            hold.JudgeSerialEnd = judgeSerial_;
        }
    } else {
        note.JudgeSerialStart = judgeSerial_;
    }
    ++judgeSerial_;
    if (note.JudgeLevel == GamePlay::JudgeLevel::Exact) {
        SetHP(hp_ + LegacyHPRecoveryRate);
    }
    const auto s = static_cast<StatisticJudgeLevel>(note.ToStatisticJudgeLevel());
    if (note.Type == HitType::Fracture) {
        if (s == StatisticJudgeLevel::Miss) {
            const std::int32_t before = bombHP_;
            bombHP_ -= 64;
            if (bombHP_ < 0) {
                // Only the damage that bomb HP could not absorb becomes loss: with 30 left, a
                // missed fracture empties it and adds 64 - 30 = 34.
                loss_ += 64 - before;
                bombHP_ = 0;
            }
            ++Statistic.FractureMiss;
        } else if (s == StatisticJudgeLevel::Exact) {
            ++Statistic.FractureExact;
        }
        // Fractures stop here: they touch neither the main grade counters nor the combo counter
        // and accuracy points.
        return;
    }
    ++Statistic[s];
    const std::int32_t p = caps_.Perfect;
    // The highest value the counter could reach with this judgement, taken before the switch
    // changes it. Ending below it means the judgement cost something.
    const std::int32_t target = std::min(comboCounterCurrent_ + 2, p);
    std::int32_t c = comboCounterCurrent_;
    // Exact and Perfect climb towards the cap, while worse grades only cut the counter down to
    // their own cap. With default caps a Great at 192 drops it to 128, but a Great at 100 leaves
    // it at 100.
    switch (s) {
    case StatisticJudgeLevel::Exact:
        bombHP_ = std::min(bombHP_ + 2, MaxBombHP);
        accuracyScore_ += 100;
        c = std::min(c + 2, p);
        break;
    case StatisticJudgeLevel::Perfect:
        bombHP_ = std::min(bombHP_ + 1, MaxBombHP);
        accuracyScore_ += 99;
        c = std::min(c + 1, p);
        break;
    case StatisticJudgeLevel::Great:
        isAP_ = false;
        accuracyScore_ += 60;
        c = std::min(c, caps_.Great);
        break;
    case StatisticJudgeLevel::Good:
        isAP_ = false;
        accuracyScore_ += 30;
        c = std::min(c, caps_.Good);
        break;
    case StatisticJudgeLevel::Bad:
        isAP_ = false;
        accuracyScore_ += 15;
        c = std::min(c, caps_.Bad);
        break;
    case StatisticJudgeLevel::Miss:
        isAP_ = false;
        c = std::min(c, caps_.Miss);
        break;
    }
    if (c < 0) {
        c = 0;
    }
    comboCounterCurrent_ = c;
    comboAccumulated_ += c;
    const auto t = static_cast<std::int32_t>(TotalCombo());
    // d is how many further Exact judgements would still leave the counter below its cap. From 64
    // with a cap of 192 it is 127 / 2 = 63; the 64th reaches 192.
    const std::int32_t d = std::max(0, (p - c - 1) / 2);
    if (t < Hit + d && c < target) {
        // Sums the shortfalls that the end of the chart cuts off, assuming Exact from here on.
        // With cap 192, c = 64 and 10 judgements left, 53 of the 63 steps are missing, which gives
        // 53 * 54 = 2862. With enough judgements left, the refill itself shows the cost in
        // comboAccumulated_.
        loss_ = (d + Hit - t) * (p - c + Hit - t - d - 1);
        accTrace_.push_back({Audio::AudioTimeUpdater::Time(), Accuracy()});
    }
}

void JudgeResult::SetCombo(std::int32_t value) {
    if (value == 0) {
        SetHP(hp_ - LegacyHPDropRate);
    }
    combo_ = value;
    MaxCombo = std::max(MaxCombo, value);
}

void JudgeResult::SetHP(float value) {
    if (SweetDream != nullptr) {
        hp_ = SweetDream->OnHPChange(value);
    } else {
        hp_ = std::clamp(value, 0.0f, 100.0f);
    }
}

// Perfect weighs as much as Exact here, unlike in accuracyScore_, where it earns 99 instead of
// 100. Eight Exact, one Great and one Miss over 10 hits give 8.6 / 10 = 0.86.
float JudgeResult::Accuracy() const {
    if (Hit == 0) {
        return 1.0f;
    }
    const float sum = static_cast<float>(Statistic.Exact) + static_cast<float>(Statistic.Perfect) +
                      0.6f * static_cast<float>(Statistic.Great) + 0.3f * static_cast<float>(Statistic.Good) +
                      0.15f * static_cast<float>(Statistic.Bad);
    return sum / static_cast<float>(Hit);
}

std::int64_t JudgeResult::Score() const {
    if (Hit == 0) {
        return 0;
    }
    const std::int64_t t = TotalCombo();
    if (t <= 0) {
        return 0; // judgements without a chart total (a mismatched chart) must not divide by zero
    }
    const std::int32_t hitCaps = Hit * caps_.Perfect;
    // Loss can exceed what has been accumulated, so the difference stops at 0.
    const std::int64_t kept = std::max(comboAccumulated_ - loss_, 0);
    // Two fifths of the accuracy part are kept whatever the counter did; three fifths scale with
    // it. A full Exact play gives 100 * t * 5 * hitCaps * 10000 / (5 * hitCaps * t) = 1000000, and
    // the two bonuses below add 5000 each. Multiplying in 64 bits before the single division keeps
    // the precision.
    std::int64_t score = accuracyScore_ * (3 * kept + 2 * static_cast<std::int64_t>(hitCaps)) * 10000 /
                         (5 * static_cast<std::int64_t>(hitCaps) * t);
    score += 5000 * static_cast<std::int64_t>(MaxCombo) / t;
    if (isAP_) {
        score += 5000 * static_cast<std::int64_t>(Hit) / t;
    }
    if (Modifiers::ModifierManager::Cache(Modifiers::Modifier::Downpour)) {
        score += score / 100;
    }
    return score;
}

double JudgeResult::PerfectHeat() const {
    return static_cast<double>(comboCounterCurrent_) / static_cast<double>(caps_.Perfect);
}

// These three compare with the chart's total, so during a play they stay false until enough
// judgements are in; the Current versions below hold until the first worse grade.
bool JudgeResult::ResultAllExact() const { return Statistic.Exact == TotalCombo(); }
bool JudgeResult::ResultAllPerfect() const { return Statistic.Exact + Statistic.Perfect == TotalCombo(); }
bool JudgeResult::ResultAllCombo() const {
    return Statistic.Exact + Statistic.Perfect + Statistic.Great + Statistic.Good == TotalCombo();
}
bool JudgeResult::CurrentAllExact() const {
    return Statistic.Miss == 0 && Statistic.Bad == 0 && Statistic.Great == 0 && Statistic.Good == 0 &&
           Statistic.Perfect == 0;
}
bool JudgeResult::CurrentAllPerfect() const {
    return Statistic.Miss == 0 && Statistic.Bad == 0 && Statistic.Great == 0 && Statistic.Good == 0;
}
bool JudgeResult::CurrentAllCombo() const { return Statistic.Miss == 0 && Statistic.Bad == 0; }

// Recounts from zero, so calling it again does not add up. A bias of exactly 0 goes to Late.
void JudgeResult::CountEarlyLate() {
    Early = Late = 0;
    for (const HitObject* note : HitObject::All()) {
        if (note->IsFake || note->IsAlwaysPerfect) {
            continue;
        }
        if (note->JudgeLevel != GamePlay::JudgeLevel::Good && note->JudgeLevel != GamePlay::JudgeLevel::Perfect) {
            continue;
        }
        if (note->Status != GamePlay::HitStatus::Completed && note->Status != GamePlay::HitStatus::Missed) {
            continue;
        }
        if (note->JudgeBias < 0.0f) {
            ++Early;
        } else {
            ++Late;
        }
    }
}

} // namespace Judgements
