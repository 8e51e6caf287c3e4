// A small song catalogue for rating and record tests: one song per (chart id, constant).
#pragma once

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Model/PlayerFileModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RankingTests {

// Builds one chapter with a song per pair and hands it to the global BeatmapUtils, so it has to
// run before code that looks up these charts.
inline void InstallCatalogue(const std::vector<std::pair<std::string, std::string>>& charts) {
    using namespace General::Catalogue;
    auto chapter = std::make_shared<ChapterData>();
    chapter->ChapterID = "All";
    int n = 0;
    for (const auto& [id, value] : charts) {
        auto song = std::make_shared<BeatmapObject>();
        // Song ids come from a counter and are separate from the chart ids, which records refer
        // to.
        song->SongID = "song-" + std::to_string(n++);
        BeatmapObject::DifficultyObject c;
        c.BeatmapID = id;
        c.Difficulty = "Clear";
        c.DifficultyValue = value;
        // An empty lock group, so the pointer is set though no lock is configured.
        c.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
        song->Levels.push_back(c);
        chapter->Songs.push_back(song);
    }
    BeatmapUtils::Initialize({chapter});
}

// Stores the values as given and derives nothing: the level is not worked out from the score. The
// defaults make a plain record, with no status and accuracy below 1.0.
inline std::shared_ptr<Model::SongRecord> Record(std::string id, std::int64_t score,
                                                  Model::SummaryLevel level = Model::SummaryLevel::S,
                                                  std::vector<Model::SummaryStatus> statuses = {},
                                                  double accuracy = 0.9) {
    auto r = std::make_shared<Model::SongRecord>();
    r->BeatmapID = std::move(id);
    r->BestScore = score;
    r->BestLevel = level;
    r->AchievedStatus = std::move(statuses);
    r->BestAccuracy = accuracy;
    return r;
}

} // namespace RankingTests
