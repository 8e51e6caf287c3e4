// Judgements::JudgeResult: the running result of a play: counts, combo counter, score, accuracy, HP.
#pragma once

#include "src/Common/Infrastructures/Singleton.h"
#include "src/GamePlay/JudgeStatus.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace Corvik::Beatmaps {
class BeatmapModel;
}
namespace GamePlay {
class HitObject;
}

namespace Judgements {

enum class ResultStatus : std::int32_t { None = 0, Clear = 1, Failed = 2 };

// A judgement's stored grade, valued as its window in milliseconds.
enum class StatisticJudgeLevel : std::uint8_t { Exact = 35, Perfect = 70, Great = 105, Good = 140, Bad = 155, Miss = 255 };
enum class StatisticFractureJudgeLevel : std::uint8_t { Exact = 35, Miss = 255 };

struct AccuracyTraceData {
    float AudioTime = 0;
    float Accuracy = 0;
};

// Eight counters. The indexers throw std::out_of_range ("judge") for a key outside their
// enumeration.
struct JudgeResultStatistic {
    std::int32_t Exact = 0;
    std::int32_t Perfect = 0;
    std::int32_t Great = 0;
    std::int32_t Good = 0;
    std::int32_t Bad = 0;
    std::int32_t Miss = 0;
    std::int32_t FractureExact = 0;
    std::int32_t FractureMiss = 0;

    std::int32_t& operator[](StatisticJudgeLevel level);
    std::int32_t& operator[](StatisticFractureJudgeLevel level);
    // Good reads Great + Good.
    std::int32_t operator[](GamePlay::JudgeLevel level) const;
    void Clear() { *this = {}; }
};

// The sweet-dream mode (characters with skills and hit points) as the judgement sees it. Absent:
// the mode is off.
class ISweetDreamMode {
public:
    virtual ~ISweetDreamMode() = default;
    // What every write of HP stores.
    virtual float OnHPChange(float hp) = 0;
    // A damage or heal amount passed through the active characters.
    virtual float OnDamage(GamePlay::JudgeLevel level, float damage, GamePlay::HitObject& note) = 0;
    virtual float OnHeal(GamePlay::JudgeLevel level, float heal, GamePlay::HitObject& note) = 0;
    // Every counted judgement (not during a replay).
    virtual void OnHitNote(GamePlay::HitObject& note) = 0;
    // The same with the note's judge status (a hold's phase), which the characters read.
    virtual void OnHitNote(GamePlay::HitObject& note, GamePlay::JudgeStatus) { OnHitNote(note); }
    // The play has failed (instead of HP <= 0).
    virtual bool IsCharacterFailed(float hp) { return hp <= 0.0f; }
    // A retry has restarted the song.
    virtual void ResetAll() {}
    // One frame of the play loop: deltaTime seconds, whether the song plays, the song time and
    // length in seconds.
    virtual void Frame(float /*deltaTime*/, bool /*songPlaying*/, float /*songTime*/, float /*songLength*/) {}
    virtual float HPDropFactor() const = 0;
    virtual float HPRecoverFactor() const = 0;
    // HP above which a Good still costs hit points.
    virtual float HPGoodLimit() const = 0;
    // A uniform draw in [0, 1] for the heal chance.
    virtual float Random01() = 0;
};

// The running result. One instance for the process (Singleton), reset at every play and retry.
// Its score rewards accuracy and a combo counter that rises with Exact (2) and Perfect (1) and is
// capped lower by worse judgements; a shortfall the rest of the chart cannot refill is a loss.
class JudgeResult : public Common::Infrastructures::Singleton<JudgeResult> {
public:
    JudgeResult();

    // Starts a play of chart (TotalCombo = chart.ComboCount()).
    void Reset(const Corvik::Beatmaps::BeatmapModel& chart);
    // The chart is kept by reference: a temporary would dangle.
    void Reset(Corvik::Beatmaps::BeatmapModel&&) = delete;
    // Counts one judgement of a note whose level, bias and kind are final.
    void AddJudge(GamePlay::HitObject& note);

    std::int32_t Combo() const { return combo_; }
    // Writing 0 also lowers HP by the legacy drop rate; MaxCombo follows.
    void SetCombo(std::int32_t value);
    float HP() const { return hp_; }
    // Clamped to 0..100, or passed through the sweet-dream mode when it is on.
    void SetHP(float value);
    std::int32_t JudgeSerial() const { return judgeSerial_; }
    std::int64_t TotalCombo() const;
    float Accuracy() const;
    std::int64_t Score() const;
    double PerfectHeat() const;

    bool ResultAllExact() const;
    bool ResultAllPerfect() const;
    bool ResultAllCombo() const;
    bool CurrentAllExact() const;
    bool CurrentAllPerfect() const;
    bool CurrentAllCombo() const;
    // Early / Late over the chart's real, not always-perfect Good and Perfect notes.
    void CountEarlyLate();

    // The combo counter's caps after a judgement of each level.
    struct Caps {
        std::int32_t Perfect = 192;
        std::int32_t Great = 128;
        std::int32_t Good = 96;
        std::int32_t Bad = 80;
        std::int32_t Miss = 64;
    };
    // The caps of a chart of T judgements.
    static Caps CapsFor(std::int32_t totalCombo);

    JudgeResultStatistic Statistic;
    std::int32_t Hit = 0;
    std::int32_t MaxCombo = 0;
    std::int32_t Early = 0;
    std::int32_t Late = 0;
    ResultStatus Status = ResultStatus::None;
    const Corvik::Beatmaps::BeatmapModel* Playing = nullptr;
    bool SongUnfinished = false;
    // The moment of failure (set by the play loop); the reset's moment until then.
    std::chrono::system_clock::time_point DeadTime;
    // Hit-point rates of the legacy mode (0).
    static inline float LegacyHPDropRate = 0;
    static inline float LegacyHPRecoveryRate = 0;
    // The sweet-dream mode when it runs this play.
    static inline ISweetDreamMode* SweetDream = nullptr;
    // A replay is playing: the mode's judgement hooks stay silent.
    static inline bool ReplayPlaying = false;

    std::int32_t ComboCounterCurrent() const { return comboCounterCurrent_; }
    std::int32_t ComboAccumulated() const { return comboAccumulated_; }
    std::int32_t Loss() const { return loss_; }
    bool IsAP() const { return isAP_; }
    std::int64_t AccuracyScore() const { return accuracyScore_; }
    std::int32_t BombHP() const { return bombHP_; }
    const Caps& CurrentCaps() const { return caps_; }
    const std::vector<AccuracyTraceData>& AccTrace() const { return accTrace_; }

    static constexpr std::int32_t MaxBombHP = 256;

private:
    std::int32_t combo_ = 0;
    float hp_ = 100;
    Caps caps_;
    std::int32_t comboCounterCurrent_ = 192;
    std::int32_t comboAccumulated_ = 0;
    std::int32_t loss_ = 0;
    bool isAP_ = true;
    std::int64_t accuracyScore_ = 0;
    std::int32_t judgeSerial_ = 0;
    std::vector<AccuracyTraceData> accTrace_;
    std::int32_t bombHP_ = MaxBombHP;
};

} // namespace Judgements
