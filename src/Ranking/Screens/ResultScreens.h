// Ranking screens: the result screen of a finished play (grade icon, score, accuracy, counts,
// bias histogram), built under a canvas.
#pragma once

#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Ranking/AfterPlay/ResultReport.h"

#include <cstdint>
#include <string>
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
    std::vector<float> Biases; // seconds, of every counted note
};

struct ResultScreenView {
    // Builds the screen on the canvas (1920 × 1080 design space). Main thread.
    static void Build(Engine::Canvas& canvas, const ResultReport& report, const ResultScreenData& data);
};

} // namespace Ranking
