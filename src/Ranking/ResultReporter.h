// Ranking::ResultReporter: the grading of a finished play into a grade and its status.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Ranking {

using Util::GameRules::SummaryLevel;
using Util::GameRules::SummaryStatus;

// What the grading reads of a play.
struct GradeInput {
    std::int64_t Score = 0;
    std::int64_t ComboCount = 0; // the chart's combo notes
    std::int64_t Exact = 0;
    std::int64_t Perfect = 0;
    std::int64_t Good = 0; // Great and Good together
    bool Failed = false;
    bool AutoPlay = false;
};

using GradeInfo = std::pair<std::vector<SummaryStatus>, SummaryLevel>;

struct ResultReporter {
    // Lower score bounds of SS, S, A, B, C; the last is also the bound below which a play crashes.
    static constexpr std::array<std::int64_t, 5> ScoreJudgeRange = {950000, 850000, 750000, 650000, 600000};

    // The grading (exactly one status). A failed play scoring 1,000,000 or more still gets M: the
    // M rule comes before the failure rule, and stored grades rely on it.
    static GradeInfo Grade(const GradeInput& play);
    // The grading of the running result (JudgeResult and the published modifiers).
    static GradeInfo Judge();
};

} // namespace Ranking
