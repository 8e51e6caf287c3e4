// The pack's chapter data builds the catalogue, names only resources of the table and holds the ids the game singles out.
#include "ContentPackSupport.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"

#include <gtest/gtest.h>

#include <set>

namespace ContentPackTest {
namespace {

using General::Catalogue::BeatmapUtils;

// Loads the content pack's chapter file into BeatmapUtils before each test and resets it
// afterwards, so that neither test depends on what the other left in that static state. One test
// pins particular chapters, charts and unlock states by id. The other walks every song and chart,
// checking that its fields are filled in and that its resource addresses appear in the resource
// table.
class ChapterDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(
            TestSupport::ReadFile(BuildContent() / "Catalogue/Chapters.json")));
    }
    void TearDown() override { BeatmapUtils::Reset(); }
};

// Accepts the 8-4-4-4-12 form in lower case: 32 hex digits and 4 dashes make 36 characters, with
// the dashes at 8, 13, 18 and 23.
bool IsLowerGuid(const std::string& id) {
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The conditional covers the whole test: a dash position needs "-", and any other position
        // fails on a non-hex character or a capital.
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i])) || std::isupper(id[i]))
            return false;
    }
    return true;
}

TEST_F(ChapterDataTest, ChaptersAndTheIdsTheGameSinglesOut) {
    for (const char* chapter : {"All", "Single", "Garden", "SideStory1"})
        EXPECT_NE(BeatmapUtils::GetChapter(chapter), nullptr) << chapter;
    // The existence checks are ASSERTs so that a missing chart ends the test here, before the
    // lookups below ask about it.
    ASSERT_TRUE(BeatmapUtils::IsChartExist("364be32e-f685-4efb-80b5-64281c93939d"));
    EXPECT_EQ(BeatmapUtils::GetDifficultyValue("364be32e-f685-4efb-80b5-64281c93939d"), 1.0);
    EXPECT_TRUE(BeatmapUtils::IsChartUnlocked("364be32e-f685-4efb-80b5-64281c93939d")) << "the tutorial is open";
    // The side story's story chart plays the song's anomaly recording; the main menu's rain-world
    // side chart belongs to the song of its own anomaly.
    ASSERT_TRUE(BeatmapUtils::IsChartExist("b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34"));
    EXPECT_EQ(BeatmapUtils::ToSongID("b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34"), "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7");
    EXPECT_EQ(BeatmapUtils::GetEnforcedAudioState(
                  BeatmapUtils::GetChartInfo("b7d3e915-4a2c-4f08-8e61-c9a05f2d7b34").ChartInfo),
              "anomaly");
    ASSERT_TRUE(BeatmapUtils::IsChartExist("6a647130-01de-4cf2-ba7a-a6065f043465"));
    EXPECT_EQ(BeatmapUtils::ToSongID("6a647130-01de-4cf2-ba7a-a6065f043465"), "937552ea-7ef7-4e96-b124-31a465770909");
    // Without a save file the songs behind the tutorial stay locked.
    EXPECT_TRUE(BeatmapUtils::IsSongUnlocked(BeatmapUtils::GetSongs()[0]->SongID));
    // This is the song the story chart above belongs to, so a chart can exist and resolve to its
    // song while that song is still locked.
    EXPECT_FALSE(BeatmapUtils::IsSongUnlocked("2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7"));
    // Charts open one after the other; the story chart does not open with the easier ones.
    for (const auto& song : BeatmapUtils::GetSongs()) {
        EXPECT_TRUE(BeatmapUtils::IsChartUnlocked(song->Levels.front().BeatmapID)) << song->SongID;
        // Starts at 1 because the first chart, checked just above, is the one expected to be open.
        for (std::size_t c = 1; c < song->Levels.size(); ++c)
            EXPECT_FALSE(BeatmapUtils::IsChartUnlocked(song->Levels[c].BeatmapID)) << song->Levels[c].BeatmapID;
    }
}

TEST_F(ChapterDataTest, EverySongAndChartIsCompleteAndPointsAtListedResources) {
    // The table's addresses are gathered once, so each reference below is a simple set lookup.
    std::set<std::string> listed;
    for (const auto& entry : ResourceTable().at("resources"))
        listed.insert(entry.at("uri"));
    const auto songs = BeatmapUtils::GetSongs();
    // Without a minimum, an empty catalogue would pass, as the loop below would have nothing to
    // check.
    ASSERT_GE(songs.size(), 3u);
    for (const auto& song : songs) {
        // Adds the song's id to any failure reported in this pass of the loop; the chart's id is
        // added the same way further down.
        SCOPED_TRACE(song->SongID);
        EXPECT_TRUE(IsLowerGuid(song->SongID));
        const auto& meta = song->SharingMetaData;
        EXPECT_FALSE(meta.Title.empty());
        EXPECT_NE(meta.Composer.find("Orvane"), std::string::npos);
        EXPECT_NE(meta.Illustrator.find("Orvane"), std::string::npos);
        for (const auto& uri : {meta.AudioUri, meta.IllustrationUri, meta.SquareArtworkUri})
            EXPECT_TRUE(listed.contains(uri)) << uri;
        // At least two charts also means that the locked-chart loop in the other test has
        // something to check for each song.
        EXPECT_GE(song->Levels.size(), 2u);
        for (const auto& chart : song->Levels) {
            SCOPED_TRACE(chart.BeatmapID);
            EXPECT_TRUE(IsLowerGuid(chart.BeatmapID));
            EXPECT_TRUE(listed.contains(chart.BeatmapUri)) << chart.BeatmapUri;
            EXPECT_NE(chart.Beatmapper.find("Orvane"), std::string::npos);
            const double constant = BeatmapUtils::GetDifficultyValue(chart.BeatmapID);
            EXPECT_GE(constant, 0.0);
            EXPECT_LE(constant, 16.0);
            // The value is kept as text, so "1.5" passes and "1,5" fails.
            EXPECT_EQ(chart.DifficultyValue.find(','), std::string::npos) << "an invariant decimal point";
            // Being an ASSERT, this ends the whole test at the first chart without an unlock
            // configuration, and later charts go unchecked in that run.
            ASSERT_NE(chart.UnlockConfig, nullptr);
        }
    }
}

} // namespace
} // namespace ContentPackTest
