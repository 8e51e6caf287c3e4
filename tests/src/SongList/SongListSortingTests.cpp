// Song-list sorting: every mode in both directions and under each placement of rows without a usable
// chart, ties by title, record ranks, hidden-locked songs, and the approximate difficulty.
#include "src/SongList/SongListSorting.h"

#include "src/SongList/SongTitleUtil.h"

#include "LocalisationSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using General::Catalogue::BeatmapObject;
using SongList::SongBestRecord;
using SongList::SongListSorting;
using SongList::SongRecords;
using Mode = SongListSorting::SortMode;
using Priority = SongListSorting::Priority;

std::shared_ptr<BeatmapObject> Song(const std::string& id, const std::string& title,
                                    const std::string& composer, const std::string& difficulty,
                                    const std::string& value) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = id;
    song->SharingMetaData.Title = title;
    song->SharingMetaData.Composer = composer;
    BeatmapObject::DifficultyObject chart;
    chart.BeatmapID = id + "-" + difficulty;
    chart.Difficulty = difficulty;
    chart.DifficultyValue = value;
    chart.MetaData = song->SharingMetaData;
    chart.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
    song->Levels.push_back(chart);
    return song;
}

std::shared_ptr<GameLock::GameLockConfigGroup> Never() {
    auto group = std::make_shared<GameLock::GameLockConfigGroup>();
    group->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    return group;
}

class SongListSortingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SongListTestSupport::UseEnglish(); }
    void SetUp() override {
        SongList::SongTitleUtil::SetPolicy(SongList::SongTitleUtil::TitlePolicy::AlwaysOriginal);
        songs = {Song("A", "apple", "Zed", "Clear", "12.4"), Song("B", "Banana", "amy", "Clear", "12.0"),
                 Song("C", "cherry", "Carl", "Clear", "12.5"), Song("D", "date", "bob", "Drizzle", "3"),
                 Song("E", "elder", "Xia", "Clear", "13")};
        // E's Clear chart is hidden until an unlock that never comes.
        songs[4]->Levels[0].HideBeforeUnlock = true;
        songs[4]->Levels[0].UnlockConfig = Never();
        records = {{"A-Clear", {900, 0.90, 3, {4}}},
                   {"B-Clear", {950, 0.95, 3, {5}}},
                   {"E-Clear", {100, 0.10, 7, {}}}};
        SongRecords::Install({[this](std::string_view chart) -> std::optional<SongBestRecord> {
            const auto it = records.find(std::string(chart));
            return it == records.end() ? std::nullopt : std::optional(it->second);
        }});
    }
    void TearDown() override { SongRecords::Install({}); }

    std::string Sorted(Mode mode, bool reverse, Priority priority) {
        SongListSorting::Request request{&songs, "Clear", mode, reverse, priority, "en"};
        std::string ids;
        for (const auto& row : SongListSorting::GetGeneralSortingResult(request))
            ids += row.Info->SongID;
        return ids;
    }

    std::vector<std::shared_ptr<BeatmapObject>> songs;
    std::map<std::string, SongBestRecord> records;
};

TEST_F(SongListSortingTest, ModesDirectionsAndPlacements) {
    const auto G = Priority::GreaterThanAllValid, L = Priority::LessThanAllValid,
               Bottom = Priority::AlwaysBottom, Top = Priority::AlwaysTop;
    const struct {
        Mode mode;
        bool reverse;
        Priority priority;
        const char* order;
    } cases[] = {
        // Default: D lacks Clear, E's Clear is hidden-locked; both form the block of missing rows.
        {Mode::Default, false, G, "DEABC"},
        {Mode::Default, true, G, "CBAED"},
        {Mode::Default, false, L, "ABCDE"},
        {Mode::Default, false, Bottom, "ABCDE"},
        {Mode::Default, true, Bottom, "CBAED"},
        {Mode::Default, false, Top, "DEABC"},
        {Mode::Default, true, Top, "EDCBA"},
        // Title and composer order by collation; D sorts by its shared metadata.
        {Mode::ByTitle, false, G, "ABCDE"},
        {Mode::ByTitle, true, G, "EDCBA"},
        {Mode::ByComposer, false, G, "BDCEA"},
        // Difficulty: E counts as 0, A (12.4) and B (12.0) tie in title order in both directions, C is
        // 12.5, D lacks Clear.
        {Mode::ByDifficulty, false, G, "EABCD"},
        {Mode::ByDifficulty, true, G, "DCABE"},
        {Mode::ByDifficulty, false, Top, "DEABC"},
        {Mode::ByDifficulty, true, Bottom, "CABED"},
        // Records: C unplayed first, then highest first; D placed by the setting.
        {Mode::ByScore, false, G, "CBAED"},
        {Mode::ByScore, true, G, "DEABC"},
        {Mode::ByScore, true, Bottom, "EABCD"},
        {Mode::ByScore, false, L, "DCBAE"},
        {Mode::ByAcc, false, G, "CBAED"},
        // Grade: both S, B's AllPerfect before A's FullCombo; E's F last.
        {Mode::ByGrade, false, G, "CBAED"},
        {Mode::ByGrade, false, Top, "DCBAE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.mode, c.reverse, c.priority), c.order)
            << static_cast<int>(c.mode) << (c.reverse ? " reversed" : "") << " priority "
            << static_cast<int>(c.priority);
}

TEST_F(SongListSortingTest, HiddenLockedSongsArePlacedBySettingInTitleOrder) {
    songs.push_back(Song("F", "aardvark", "a", "Clear", "1"));
    songs.back()->HideInfoBeforeUnlock = true;
    songs.back()->UnlockConfig = Never();
    EXPECT_EQ(Sorted(Mode::ByTitle, false, Priority::GreaterThanAllValid), "ABCDEF");
    EXPECT_EQ(Sorted(Mode::ByTitle, false, Priority::AlwaysTop), "FABCDE");
    EXPECT_EQ(Sorted(Mode::ByTitle, true, Priority::AlwaysBottom), "EDCBAF");
}

// A query of white space only, ASCII or not, lists the chapter as no search does (the chart
// search treats it as blank too); anything else lists the searched charts only.
TEST_F(SongListSortingTest, BlankQueriesOfAnyWhiteSpaceAreNoSearch) {
    SongListSorting::Request request{&songs, "Clear", Mode::Default, false, Priority::LessThanAllValid, "en"};
    const auto rows = [&](const char* query) {
        std::string ids;
        for (const auto& row : SongListSorting::ApplySongListRows(request, {query, {"A-Clear"}}))
            ids += row.Info->SongID;
        return ids;
    };
    for (const char* blank : {"", " \t", "\u3000", "\u00a0", "\u2003\u3000 "}) {
        EXPECT_TRUE(SongListSorting::IsBlankQuery(blank)) << blank;
        EXPECT_EQ(rows(blank), "ABCDE") << blank;
    }
    EXPECT_FALSE(SongListSorting::IsBlankQuery("\u3000a"));
    EXPECT_EQ(rows("\u3000a"), "A");
}

TEST(SongListSortingValues, ApproximateDifficultyAndModeCycle) {
    const struct {
        double value;
        int tenths;
    } cases[] = {{12.3, 120},  {12.74, 125}, {12.0, 120}, {12.25, 120},
                 {12.35, 120}, {12.55, 125}, {0, 0},      {12.5, 125}};
    for (const auto& c : cases)
        EXPECT_EQ(SongListSorting::GetApproximateDifficulty(c.value), c.tenths) << c.value;
    EXPECT_EQ(SongListSorting::Next(Mode::ByGrade), Mode::Default);
    EXPECT_EQ(SongListSorting::Next(Mode::Default), Mode::ByTitle);
}

} // namespace
