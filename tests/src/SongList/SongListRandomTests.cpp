// The random song: weights by Reality, difficulty, lock and best score, and weighted picks that
// avoid the selected row and never land on a weight of 0.
#include "src/SongList/SongListRandom.h"

#include <gtest/gtest.h>

namespace {

using General::Catalogue::BeatmapObject;
using SongList::SongBestRecord;
using SongList::SongListData;
using SongList::SongListRandom;
using SongList::SongRecords;

SongListData Row(const std::string& difficulty, const std::string& value, bool locked = false) {
    auto song = std::make_shared<BeatmapObject>();
    BeatmapObject::DifficultyObject chart;
    chart.BeatmapID = "c";
    chart.Difficulty = difficulty;
    chart.DifficultyValue = value;
    chart.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
    if (locked)
        chart.UnlockConfig->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    song->Levels.push_back(chart);
    return SongListData::FromBeatmapObjectAllLevels(song);
}

TEST(SongListRandomTest, Weights) {
    std::optional<SongBestRecord> record;
    SongRecords::Install({[&record](std::string_view) { return record; }});
    const struct {
        const char* name;
        SongListData row;
        std::optional<std::int64_t> score;
        std::int32_t weight;
    } cases[] = {
        {"at Reality - 1, low score", Row("Clear", "9.0"), 850000, 133},
        {"at Reality + 0.5", Row("Clear", "10.5"), 850000, 70},
        {"beyond the window", Row("Clear", "10.6"), 850000, 10},
        {"below the window", Row("Clear", "8.9"), std::nullopt, 10},
        {"no record", Row("Clear", "9.0"), std::nullopt, 120},
        {"full score", Row("Clear", "9.0"), 1000000, 120},
        {"locked", Row("Clear", "9.0", true), std::nullopt, 0},
        {"no chart of the difficulty", Row("Drizzle", "9.0"), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        record = c.score ? std::optional(SongBestRecord{*c.score, 0, 3, {}}) : std::nullopt;
        EXPECT_EQ(SongListRandom::Weight(c.row, "Clear", 10.0), c.weight) << c.name;
    }
    SongRecords::Install({});
}

TEST(SongListRandomTest, PicksAvoidTheSelectionAndZeroWeights) {
    std::mt19937_64 random(7);
    EXPECT_EQ(SongListRandom::Pick({0, 0}, -1, random), -1);
    EXPECT_EQ(SongListRandom::Pick({0, 5, 0}, 1, random), -1); // the only playable row is selected
    // Ten draws may all land on the selected row (then nothing is picked); never on a weight of 0.
    int picked = 0;
    for (int i = 0; i < 200; ++i) {
        const int pick = SongListRandom::Pick({10, 0, 133, 70}, 2, random);
        EXPECT_TRUE(pick == 0 || pick == 3 || pick == -1) << pick;
        picked += pick != -1;
    }
    EXPECT_GT(picked, 180);
}

} // namespace
