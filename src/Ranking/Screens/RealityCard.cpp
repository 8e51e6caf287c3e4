// Ranking::RealityCard: the card's look from the save.
#include "src/Ranking/Screens/RealityCard.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Ranking/Reality.h"

#include <fmt/format.h>

#include <algorithm>

namespace Ranking {

// The maximum starts at 0, so an empty list, or one with no qualifying record, falls below 6 and
// gives -1. Lower bounds are inclusive: a hardest constant of 8.9 gives 0, while exactly 9 gives
// 1.
int RealityCard::StarOf(const std::vector<std::shared_ptr<Model::SongRecord>>& records) {
    double hardest = 0;
    for (const auto& r : records) {
        // The existence test comes before the difficulty lookup below, so a record without an ID
        // or with a chart that left the catalogue is passed over and never looked up.
        if (!r->BeatmapID || !General::Catalogue::BeatmapUtils::IsChartExist(*r->BeatmapID)) continue;
        const auto& s = r->AchievedStatus;
        if (std::find(s.begin(), s.end(), Model::SummaryStatus::AllPerfect) == s.end() &&
            std::find(s.begin(), s.end(), Model::SummaryStatus::RhythmOfRain) == s.end())
            continue;
        hardest = std::max(hardest, General::Catalogue::BeatmapUtils::GetDifficultyValue(*r->BeatmapID));
    }
    if (hardest < 6) return -1;
    if (hardest < 9) return 0;
    if (hardest < 12) return 1;
    return 2;
}

RealityCardLook RealityCard::Default(const Model::PlayerFileModel& save, std::optional<double> cloudReality,
                                     bool fetching) {
    RealityCardLook look;
    look.Name = save.Nickname.empty() ? "Guest" : save.Nickname;
    look.Loading = fetching;
    if (!fetching) {
        bool overflow = false, allV3 = false;
        double value = RealityCalculator::Reality(save, overflow, allV3);
        // The online value can only raise the number: local 12.10 with online 12.34 shows "12.34",
        // with online 11.90 it shows "12.10". The bar kind still comes from the local calculation.
        if (cloudReality) value = std::max(value, *cloudReality);
        look.Value = fmt::format("{:.2f}", value);
        look.AllCurrentBar = allV3;
    }
    PlayerFile::PlayerFileScoreManager manager(save.SongRecordsV2, save.SongRecordsV3);
    // The star does not depend on the fetch, so it is filled in for a loading card too.
    look.Star = StarOf(manager.GetAllRecords());
    return look;
}

RealityCardLook RealityCard::Playback(const std::string& username, const std::string& playbackWord) {
    RealityCardLook look;
    look.Name = username.empty() ? "Guest" : username;
    look.Value = playbackWord;
    look.Playback = true;
    return look;
}

} // namespace Ranking
