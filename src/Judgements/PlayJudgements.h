// Judgements::PlayJudgements: the per-frame judgement engine: passes over the active notes, levels, counting.
#pragma once

#include "src/GamePlay/HitObject.h"
#include "src/GamePlay/JudgeStatus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quenta {
class PooledEntity;
}

namespace Judgements {

// The input device's judgement policy.
enum class JudgePolicy : std::int32_t {
    // Touch: an input judges only notes on lines it touches; the nearest line head wins.
    Default = 0,
    // Keyboard: any input judges any note in time.
    IgnorePosition = 1,
    // Replay: the engine judges nothing.
    PlayBack = 2,
};

// The judgement engine (class-wide state: one play at a time). The input manager calls
// CallJudgeEvents once per frame, after the song clock's refresh and the device's reports;
// notes answer through their hooks and the engine applies the answers: levels from the
// input's own time, counting into JudgeResult, feedback and the note's new state.
//
// Passes of a frame, in this order, each over the active range in time order: erosion of
// fractures, inputs (each judged at its own time), hold keeping, autoplay, pending judgements,
// and last the time-out misses at the frame's time.
class PlayJudgements {
public:
    // The level of a bias: the first window of {0.035, 0.07, 0.14, 0.155} that |bias| does not
    // exceed (Exact .. Bad), else Miss.
    static GamePlay::JudgeLevel LevelFromBias(float bias);

    // Prepares one play from the live notes (HitObject::All): real notes sorted by time (ties
    // within 0.1 ms by kind), end flags cleared; under AutoPlay every note waits for autoplay.
    // Clears OnHitNote and OverrideHitEffect.
    static void Initialize();
    // Forgets the notes of the last play (their field is gone).
    static void Clear();
    // One frame. frameTime is the frame's delta time (autoplay judges half a frame early).
    static void CallJudgeEvents(const GamePlay::JudgeInputContext& ctx, JudgePolicy policy, float frameTime);
    static void SearchActiveHitObjects();
    static void ProcessJudgeStatus(const GamePlay::JudgeInputContext& ctx, GamePlay::JudgeStatus status,
                                   GamePlay::MappedInputData* input, GamePlay::HitObject& note, bool autoplay);
    // Counts one judgement of a note into the result (also used by the replay view).
    static void AddJudgeStatus(GamePlay::JudgeStatus status, GamePlay::HitObject& note,
                               const GamePlay::JudgeInputContext& ctx, GamePlay::MappedInputData* input);
    // Shows the Fracture miss effect on every held hold still in judgement.
    static void ShowBrokenHolds();

    static const std::vector<GamePlay::HitObject*>& Objects() { return objects_; }
    static bool EndJudge(std::size_t index) { return endJudge_[index] != 0; }
    // Marks a note of Objects() as finally judged (a replayed judgement).
    static void MarkEndJudge(std::size_t index) { endJudge_[index] = 1; }
    static std::int32_t ActiveStart() { return activeStart_; }
    static std::int32_t ActiveEnd() { return activeEnd_; }
    static const std::array<float, 4>& JudgeAreas() { return judgeAreas_; }

    // Raised for each note that is hit, before its final judgement is counted.
    static inline std::vector<std::function<void(GamePlay::HitObject&)>> OnHitNote;
    // Asked first for every hit effect the play view shows (a special chart's own effects): an
    // effect of the kind, or null for the pooled one. Cleared by Initialize.
    using HitEffectGenerator = std::function<Quenta::PooledEntity*(GamePlay::IJudgeFeedback::AnimationKind)>;
    static inline HitEffectGenerator OverrideHitEffect;
    // Asked for a soft retry by the Perfectionism modifiers.
    static inline std::function<void()> SoftRetry;

private:
    static void SetEndJudge(GamePlay::HitObject& note);

    static inline std::vector<GamePlay::HitObject*> objects_;
    static inline std::vector<std::uint8_t> endJudge_;
    static inline std::int32_t activeStart_ = 0;
    static inline std::int32_t activeEnd_ = 0;
    static inline std::array<float, 4> judgeAreas_{0.035f, 0.07f, 0.14f, 0.155f};
};

} // namespace Judgements
