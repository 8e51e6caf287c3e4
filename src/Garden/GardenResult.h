// Garden::GardenResult: the droplet summary of a sweet-dream play for display: the balance before,
// the cap, what the service granted, a base value from the chart's difficulty and four factors.
// The factors are shown only; the amount added to the garden is the service's.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Garden {

struct GardenResult {
    struct ResultDetail {
        std::string Section; // the localised factor title
        double Factor = 0;
    };
    struct ResultList {
        double Base = 0;
        double Total = 0;
        double SrcDroplet = 0;
        double MaxDroplet = 0;
        std::vector<ResultDetail> Factors;
        void PushFactor(std::string title, double factor) { Factors.push_back({std::move(title), factor}); }
    };

    // What the summary reads of the play.
    struct PlayFacts {
        double DifficultyValue = 0; // the chart's difficulty constant
        std::int64_t Score = 0;     // up to 1000000
        double ChartLength = 0;     // seconds
        float GardenBoost = 1;      // the sweet-dream character's boost
    };

    static ResultList SummaryGarden(const PlayFacts& play, const Integration::DropletResultResponse& droplet,
                                    double beginDroplet, double maxDroplet);

    // Display texts of the panel.
    // "<base title> 0.73"
    static std::string BaseLine(const ResultList& list);
    // "<title> +23.45 %": the factor's gain as a percentage with two decimals; "+" from 1 on.
    static std::string FactorLine(const ResultDetail& detail);
    // "12.00/100.00": the balance after the counting's progress c (0..1), never above the cap.
    static std::string BalanceText(const ResultList& list, double progress);
    // When the counting of a summary with n factors ends, in seconds after it is shown.
    static double CountingEnd(std::size_t factorCount) { return (static_cast<double>(factorCount) + 1) * 0.1 + 1.5; }
};

} // namespace Garden
