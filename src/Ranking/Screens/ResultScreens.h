// Ranking screens: the result screen of a finished play — a summary page (grade icon, score,
// accuracy, counts, modifier icons) and a detail page (timing-bias bars), switched by tabs, with
// the warning stack and the score-link button — built under a canvas.
#pragma once

#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/GameRuleTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Canvas;
}

namespace Ranking {

// The judgement bias histogram: counts per bin over [-range, range] and the bar heights 0..1
// (all 0 when no note was counted).
struct BiasHistogram {
    std::vector<std::int32_t> Counts;
    std::vector<float> Heights;
    static BiasHistogram Build(const std::vector<float>& biases, int bins, float range);
};

// What the result screen shows of a play beyond its report.
struct ResultScreenData {
    std::string Title;
    std::string Difficulty;
    std::int32_t Exact = 0, Perfect = 0, Great = 0, Good = 0, Bad = 0, Miss = 0;
    std::int32_t Early = 0, Late = 0, MaxCombo = 0;
    std::vector<float> Biases; // seconds, of every counted note; none: taken from the play's notes
    // Warnings (rendered title and content) to stack after the report's, oldest first.
    std::vector<std::pair<std::string, std::string>> Warnings;
    // The system cancelled touches near missed notes during the play ("JSE" warning).
    bool SystemTouchAbnormal = false;
    std::string ChartID; // the chart played (restart, bias statistic)
    std::string IllustrationUri; // the chart's illustration, the screen's backdrop (none: plain)
};

struct ResultScreenView {
    // The rating's rise shown beside the player card: "+" and two decimals, "+0.00" without a rise.
    static std::string DeltaRealityText(double deltaReality);
    // The modifiers never shown in the modifier row.
    static bool IsHiddenModifier(Util::GameRules::Modifier modifier);
    // The judgement biases (seconds) of the play's counted notes: real, not always perfect, taps
    // and holds, completed or missed.
    static std::vector<float> CountedBiases();
    // The detail page's line: early and late counts, and the mean bias when any note was hit.
    static std::string DetailLine(const ResultScreenData& data, float averageBias);
    // Builds the screen on the canvas (1920 × 1080 design space) and keeps the last play's
    // histogram (LastBiasStatistic), with its show animation (ResultScreenShow::Instance, played by
    // ShowResultScreen), its back and restart buttons ("BackBtn", "RestartBtn" in "ButtonGroup",
    // usable once the screen is free) and the server-wait tip ("ServerWaitTip"). The report must
    // outlive the screen. Main thread.
    static void Build(Engine::Canvas& canvas, const ResultReport& report, const ResultScreenData& data);
};

} // namespace Ranking
