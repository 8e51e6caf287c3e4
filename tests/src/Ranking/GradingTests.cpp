// The grade and status of finished plays at the table's bounds.
#include "src/Ranking/ResultReporter.h"

#include <gtest/gtest.h>

namespace {

using Ranking::GradeInput;
using Ranking::ResultReporter;
using L = Util::GameRules::SummaryLevel;
using St = Util::GameRules::SummaryStatus;

// One row of the table: the play and the single status and level it must get.
struct Case {
    const char* name;
    GradeInput play;
    St status;
    L level;
};

// 100 combo notes; Exact/Perfect/Good counts decide the combo status.
GradeInput Play(std::int64_t score, std::int64_t exact, std::int64_t perfect, std::int64_t good, bool failed = false,
                bool autoPlay = false) {
    // The counts need not add up to the 100 notes; the rest are misses. 98 + 1 + 1 = 100 is a full
    // combo, while 98 + 1 + 0 = 99 leaves one miss and gives Complete.
    return {score, 100, exact, perfect, good, failed, autoPlay};
}

TEST(Grading, GradeTable) {
    // The rows follow the order in which the rules win: autoplay, overload, every note Exact, then
    // the score bounds. The level follows the score and the status the note counts, except that a
    // crash sets both. At each bound the exact value belongs to the higher level: 950,000 is SS
    // and 949,999 is S.
    const Case cases[] = {
        {"autoplay whatever the score", Play(12, 0, 0, 0, false, true), St::AutoplayAwesome, L::R},
        {"autoplay with every note Exact", Play(1000000, 100, 0, 0, false, true), St::AutoplayAwesome, L::R},
        {"above 1,010,000 overloads", Play(1010001, 100, 0, 0), St::Overload, L::F},
        {"exactly 1,010,000 graded further", Play(1010000, 100, 0, 0), St::RhythmOfRain, L::R},
        {"every note Exact below a million", Play(900000, 100, 0, 0), St::RhythmOfRain, L::R},
        {"a million, all perfect", Play(1000000, 99, 1, 0), St::AllPerfect, L::M},
        {"a million, full combo", Play(1000000, 98, 1, 1), St::FullCombo, L::M},
        {"a million, a miss", Play(1000000, 98, 1, 0), St::Complete, L::M},
        {"950,000", Play(950000, 50, 50, 0), St::AllPerfect, L::SS},
        {"949,999", Play(949999, 50, 50, 0), St::AllPerfect, L::S},
        {"850,000", Play(850000, 10, 10, 10), St::Complete, L::S},
        {"750,000", Play(750000, 10, 10, 10), St::Complete, L::A},
        {"650,000", Play(650000, 10, 10, 10), St::Complete, L::B},
        {"600,000", Play(600000, 10, 10, 10), St::Complete, L::C},
        {"599,999 crashes", Play(599999, 10, 10, 10), St::Crash, L::F},
        {"failed at 700,000 crashes", Play(700000, 10, 10, 10, true), St::Crash, L::F},
        // Kept on purpose: the M rule is tested before the failure rule.
        {"failed at a million still gets M", Play(1000000, 90, 10, 0, true), St::AllPerfect, L::M},
        {"failed at 1,005,000 still gets M", Play(1005000, 90, 0, 0, true), St::Complete, L::M},
    };
    for (const auto& c : cases) {
        const auto [statuses, level] = ResultReporter::Grade(c.play);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(statuses.size(), 1u) << c.name;
        EXPECT_EQ(statuses[0], c.status) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

TEST(Grading, ChartWithoutComboNotesIsRhythmOfRain) {
    // With no combo notes, 0 Exact of 0 counts as every note Exact, so the play gets R even though
    // a score of 0 lies below the crash bound.
    const auto [statuses, level] = ResultReporter::Grade({0, 0, 0, 0, 0, false, false});
    EXPECT_EQ(statuses, std::vector<St>{St::RhythmOfRain});
    EXPECT_EQ(level, L::R);
    // Autoplay is decided before the note counts, on an empty chart too.
    const auto [autoStatuses, autoLevel] = ResultReporter::Grade({0, 0, 0, 0, 0, false, true});
    EXPECT_EQ(autoStatuses, std::vector<St>{St::AutoplayAwesome});
}

} // namespace
