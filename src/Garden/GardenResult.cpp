// Garden::GardenResult: the summary and its display texts.
#include "src/Garden/GardenResult.h"

#include "src/Translation/LanguageManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Garden {

GardenResult::ResultList GardenResult::SummaryGarden(const PlayFacts& play,
                                                     const Integration::DropletResultResponse& droplet,
                                                     double beginDroplet, double maxDroplet) {
    ResultList list;
    // Only whole difficulty steps count: 12.7 is taken as 12, so g is about 1.426 and Base about
    // 0.71.
    const double d = std::floor(play.DifficultyValue);
    const double g = std::pow(1.03, d);
    list.Base = (g + g) * 0.25;
    list.Total = droplet.DropletGained;
    list.SrcDroplet = beginDroplet;
    list.MaxDroplet = maxDroplet;
    const double s = static_cast<double>(play.Score);
    // The lower bound of 0.01 applies to scores up to 510000. Without it a score below 500000
    // would raise a negative number to a fractional power, which gives NaN.
    const double p = std::pow(std::max(s / 1000000.0 - 0.5, 0.01), 1.3);
    // The difficulty cancels out and the factor comes to 4 × p. A score of 1000000 gives p ≈ 0.406
    // and a factor of about 1.62.
    list.PushFactor(Translation::Lang::Get("droplet.result.score"), ((g + g) * p - list.Base) / list.Base + 1);
    // A chart of 120 s is neutral with factor 1; 240 s gives about 1.23, and shorter charts fall
    // below 1.
    list.PushFactor(Translation::Lang::Get("droplet.result.chart.duration"),
                    std::pow(play.ChartLength / 120.0, static_cast<double>(0.3f)));
    list.PushFactor(Translation::Lang::Get("droplet.result.random"), droplet.DropletGainedRandomCoefficient);
    list.PushFactor(Translation::Lang::Get("droplet.result.character"), static_cast<double>(play.GardenBoost));
    return list;
}

std::string GardenResult::BaseLine(const ResultList& list) {
    return fmt::format("{} {:.2f}", Translation::Lang::Get("droplet.result.base"), list.Base);
}

std::string GardenResult::FactorLine(const ResultDetail& detail) {
    // Below 1 the number brings its own minus sign: 0.8 reads "-20.00 %".
    return fmt::format("{} {}{:.2f} %", detail.Section, detail.Factor >= 1 ? "+" : "", (detail.Factor - 1) * 100.0);
}

std::string GardenResult::BalanceText(const ResultList& list, double progress) {
    // With 90 before, 20 gained and a cap of 100, progress 0.25 shows 95.00 and progress 1 stops
    // at 100.00.
    const double shown = std::min(list.SrcDroplet + list.Total * progress, list.MaxDroplet);
    return fmt::format("{:.2f}/{:.2f}", shown, list.MaxDroplet);
}

} // namespace Garden
