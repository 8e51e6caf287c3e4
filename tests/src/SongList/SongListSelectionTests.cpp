// Tabs of a song (general difficulties, hidden-locked charts left out, the jump button) and the
// selection fallbacks: a song whose only general chart is hidden selects nothing, a row without a
// general chart selects nothing.
#include "src/SongList/SongListSelection.h"

#include <gtest/gtest.h>

namespace {

using General::Catalogue::BeatmapObject;
using SongList::SongListData;
using SongList::SongListSelection;

// Builds a song with one chart per pair, in the order given; true in a pair marks that chart as
// hidden. The difficulty name doubles as BeatmapID, so expected results can name charts directly.
std::shared_ptr<BeatmapObject> Song(std::vector<std::pair<std::string, bool>> charts) {
    auto song = std::make_shared<BeatmapObject>();
    for (const auto& [difficulty, hidden] : charts) {
        BeatmapObject::DifficultyObject chart;
        chart.BeatmapID = difficulty;
        chart.Difficulty = difficulty;
        chart.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
        // A visible chart keeps an empty but non-null config group; a hidden one gets both the
        // flag and a condition that cannot be met, so it stays locked.
        if (hidden) {
            chart.HideBeforeUnlock = true;
            chart.UnlockConfig->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
        }
        song->Levels.push_back(chart);
    }
    return song;
}

// Joins the IDs in list order, so the comparison checks order as well as content. An empty list
// gives "", the expected value for no tabs.
std::string Ids(const std::vector<const SongListSelection::Chart*>& charts) {
    std::string ids;
    for (const auto* c : charts)
        ids += (ids.empty() ? "" : ",") + c->BeatmapID;
    return ids;
}

TEST(SongListSelectionTest, TabsFallbacksAndRowCharts) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, bool>> charts;
        const char* tabs;
        // False only where the tabs are exactly "Clear"; a lone "Drizzle", three tabs and no tabs
        // all expect true.
        bool jump;
        const char* fallback;    // nullptr: nothing
        const char* rowForClear; // nullptr: nothing
    } cases[] = {
        {"three general",
         {{"Drizzle", false}, {"Sprinkle", false}, {"Cloudburst", false}},
         "Drizzle,Sprinkle,Cloudburst",
         true,
         "Drizzle",
         "Drizzle"},
        {"hidden Clear gives no tab",
         {{"Drizzle", false}, {"Clear", true}},
         "Drizzle",
         true,
         "Drizzle",
         "Clear"},
        {"story chart first", {{"Clear_Story", false}, {"Clear", false}}, "Clear", false, "Clear", "Clear"},
        {"only hidden general", {{"Clear", true}}, "", true, nullptr, "Clear"},
        {"no general chart", {{"Cloudburst_Story", false}}, "", true, nullptr, nullptr},
        {"no charts", {}, "", true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto song = Song(c.charts);
        const auto tabs = SongListSelection::TabCharts(*song);
        EXPECT_EQ(Ids(tabs), c.tabs) << c.name;
        EXPECT_EQ(SongListSelection::NeedsJumpButton(tabs), c.jump) << c.name;
        const auto* fallback = SongListSelection::FallbackChart(*song);
        // A null result becomes "", which stays unambiguous because every chart in the table has a
        // non-empty ID.
        EXPECT_EQ(fallback ? fallback->BeatmapID : std::string(), c.fallback ? std::string(c.fallback) : "")
            << c.name;
        const auto listRow = SongListData::FromBeatmapObjectAllLevels(song);
        // Unlike the tabs, the row can yield a hidden chart: with Drizzle visible and Clear
        // hidden, asking for "Clear" returns Clear. With no Clear chart, the first case gets
        // Drizzle.
        const auto* row = SongListSelection::RowChart(listRow, "Clear");
        EXPECT_EQ(row ? row->BeatmapID : std::string(), c.rowForClear ? std::string(c.rowForClear) : "")
            << c.name;
    }
}

} // namespace
