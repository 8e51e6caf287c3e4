// Ranking::ResultReporter: the grade table and its rules.
#include "src/Ranking/ResultReporter.h"

namespace Ranking {

// Turns the counts and score of a play into one status and one level through ordered rules, of
// which the first match wins. Judge fills a GradeInput from the running result and the cached
// modifiers, and Grade reads nothing beyond that input and the score table. Autoplay therefore
// outranks every score rule.
GradeInfo ResultReporter::Grade(const GradeInput& p) {
    const std::int64_t c = p.ComboCount;
    SummaryStatus d = SummaryStatus::Complete;
    // The sums widen step by step: of 100 combo notes, 90 Exact and 10 Perfect give AllPerfect.
    if (p.Exact == c)
        d = SummaryStatus::RhythmOfRain;
    else if (p.Perfect + p.Exact == c)
        d = SummaryStatus::AllPerfect;
    else if (p.Perfect + p.Exact + p.Good == c)
        d = SummaryStatus::FullCombo;

    if (p.AutoPlay) return {{SummaryStatus::AutoplayAwesome}, SummaryLevel::R};
    if (p.Score > 1010000) return {{SummaryStatus::Overload}, SummaryLevel::F};
    if (p.Exact == c) return {{d}, SummaryLevel::R};
    if (p.Score >= 1000000) return {{d}, SummaryLevel::M};
    if (p.Failed || p.Score < ScoreJudgeRange.back()) return {{SummaryStatus::Crash}, SummaryLevel::F};
    // The index is added to SS, so the levels must stay consecutive in table order: 800000 first
    // reaches 750000 at index 2, giving A.
    for (std::size_t i = 0; i < ScoreJudgeRange.size(); ++i)
        if (p.Score >= ScoreJudgeRange[i])
            return {{d}, static_cast<SummaryLevel>(static_cast<std::int32_t>(SummaryLevel::SS) + static_cast<std::int32_t>(i))};
    return {{SummaryStatus::Crash}, SummaryLevel::F}; // not reached: the crash rule covers the rest
}

} // namespace Ranking

#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"

namespace Ranking {

GradeInfo ResultReporter::Judge() {
    auto& result = Judgements::JudgeResult::Instance();
    GradeInput in;
    in.Score = result.Score();
    in.ComboCount = result.Playing ? result.Playing->ComboCount() : result.TotalCombo();
    in.Exact = result.Statistic[GamePlay::JudgeLevel::Exact];
    in.Perfect = result.Statistic[GamePlay::JudgeLevel::Perfect];
    in.Good = result.Statistic[GamePlay::JudgeLevel::Good];
    in.Failed = result.Status == Judgements::ResultStatus::Failed;
    in.AutoPlay = Modifiers::ModifierManager::Cache(Modifiers::Modifier::AutoPlay);
    return Grade(in);
}

} // namespace Ranking
