// The weighted random song.
#include "src/SongList/SongListRandom.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Util/EaseUtils.h"

#include <algorithm>
#include <cmath>

namespace SongList {

// The chart is the first one whose difficulty matches; a row without one weighs 0 and is never
// drawn.
std::int32_t SongListRandom::Weight(const SongListData& row, const std::string& difficulty, double reality) {
    const auto chart = std::find_if(row.Levels.begin(), row.Levels.end(),
                                    [&difficulty](const auto& c) { return c.Difficulty == difficulty; });
    if (chart == row.Levels.end() || (chart->UnlockConfig && !chart->UnlockConfig->IsMeetRequirement()))
        return 0;
    const double d = General::Catalogue::BeatmapUtils::DifficultyValueF64(chart->DifficultyValue);
    if (d < reality - 1 || d > reality + 0.5)
        return 10;
    double f = 1;
    // Without a record, or from 1000000 up, f stays 1. A best score of 970000 gives 1 + 0.25 ×
    // 30000 / 150000 = 1.05; at 850000 or lower the bonus stops growing.
    if (const auto& records = SongRecords::Current(); records.GetRecord)
        if (const auto record = records.GetRecord(chart->BeatmapID); record && record->BestScore <= 999999)
            f = 1 + 0.25 * static_cast<double>(std::min<std::int64_t>(1000000 - record->BestScore, 150000)) /
                        150000;
    // At d = reality − 1 the ratio is 1 and p is 1, so the row weighs 120, or 133 with f = 1.25.
    // At reality + 0.5 p is 0, which leaves 70.
    const float p =
        Util::EaseUtils::GetEasedProgress(static_cast<float>((reality + 0.5 - d) / 1.5),
                                          Util::EaseUtils::EaseType::Out, Util::EaseUtils::EasePress::Quad);
    return 70 + static_cast<std::int32_t>(std::ceil(f * p * 50));
}

int SongListRandom::Pick(const std::vector<std::int32_t>& weights, int selectedIndex,
                         std::mt19937_64& random) {
    std::int64_t total = 0;
    for (const auto w : weights)
        total += w;
    if (total <= 0)
        return -1;
    // Draws start at 1 so that zero weights cannot win: for 0, 10, 70, draws 1–10 give row 1 and
    // 11–80 row 2.
    std::uniform_int_distribution<std::int64_t> draw(1, total);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto b = draw(random);
        std::int64_t sum = 0;
        int pick = -1;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            sum += weights[i];
            if (sum >= b) {
                pick = static_cast<int>(i);
                break;
            }
        }
        if (pick != selectedIndex)
            return pick;
    }
    return -1;
}

} // namespace SongList
