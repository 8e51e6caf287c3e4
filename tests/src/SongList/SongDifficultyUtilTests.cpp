// Level labels (short and full, glyph songs, "+" from .5, "_" difficulties) and the jump button's
// difficulty ladder and target over a small catalogue.
#include "src/SongList/SongDifficultyUtil.h"

#include "src/General/Catalogue/BeatmapUtils.h"

#include <gtest/gtest.h>

namespace {

using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;
using General::Catalogue::ReleaseStage;
using SongList::SongDifficultyUtil;

// Checks the level labels and the jump button's choice on songs built by hand. Chart and Song make
// bare catalogue objects; the short labels and the jump work on these directly, while the full
// labels look a chart up by its ID and so need the fixture, which installs a small catalogue and
// removes it afterwards.
BeatmapObject::DifficultyObject Chart(const std::string& song, const std::string& difficulty,
                                      const std::string& value, ReleaseStage stage = ReleaseStage::Release) {
    BeatmapObject::DifficultyObject chart;
    chart.BeatmapID = song + "-" + difficulty;
    chart.Difficulty = difficulty;
    chart.DifficultyValue = value;
    chart.ReleaseStage = stage;
    // A new, empty group for every chart means unlocked, and lets a test lock one chart without
    // touching another.
    chart.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
    return chart;
}

std::shared_ptr<BeatmapObject> Song(const std::string& id,
                                    std::vector<BeatmapObject::DifficultyObject> levels) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = id;
    song->Levels = std::move(levels);
    return song;
}

// A fraction below .5 is dropped and one from .5 turns into a plus: 12.4 gives "12", 12.5 gives
// "12+". The tag is opened but not closed in the expected text. Level 0 shows a blank once
// released and "0" while testing, except for the two songs with a glyph, which show it in either
// stage.
TEST(SongDifficultyTest, ShortLabels) {
    const auto plain = Song("plain", {});
    const auto cat = Song("ed9184c6-6e9f-4501-a882-3f7728b7e099", {});
    const auto kaomoji = Song("e09f6870-7cec-4381-a500-dc2360c9a488", {});
    const struct {
        const char* name;
        // A reference, so the songs above must outlive the table. The glyph depends on this song's
        // ID, not on the chart's.
        const BeatmapObject& song;
        BeatmapObject::DifficultyObject chart;
        bool supTag;
        const char* text;
    } cases[] = {
        {"whole", *plain, Chart("plain", "Clear", "12"), true, "12"},
        {"below half", *plain, Chart("plain", "Clear", "12.4"), true, "12"},
        {"half", *plain, Chart("plain", "Clear", "12.5"), true, "12<sup>+"},
        {"half without tag", *plain, Chart("plain", "Clear", "12.9"), false, "12+"},
        {"zero released", *plain, Chart("plain", "Clear", "0"), true, " "},
        {"zero testing", *plain, Chart("plain", "Clear", "0", ReleaseStage::Testing), true, "0"},
        {"zero glyph", *cat, Chart("cat", "Clear", "0"), true, "\U0001F408"},
        {"zero glyph testing", *kaomoji, Chart("k", "Clear", "0", ReleaseStage::Testing), true,
         "(\uFFE3_\uFFE3|||)"},
        {"glyph song with a level", *cat, Chart("cat", "Clear", "3.5"), true, "3<sup>+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongDifficultyUtil::GetSongDifficultyText(c.song, c.chart, c.supTag), c.text) << c.name;
}

// Holds three songs in one chapter: an ordinary one with a story chart beside its normal one, and
// two whose song IDs get labels of their own.
class SongDifficultyCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto all = std::make_shared<ChapterData>();
        all->ChapterID = "All";
        all->Songs = {
            Song("tide", {Chart("tide", "Cloudburst", "11.5"), Chart("tide", "Cloudburst_Story", "0"),
                          Chart("tide", "Special", "14.5"), Chart("tide", "Sprinkle", "7.5")}),
            Song("3d466b94-8503-4b93-b39c-cd149c4fb760", {Chart("u", "Clear", "9")}),
            Song("36336809-430d-47cf-b8d8-dd224ad308c0", {Chart("three", "Drizzle_Story", "2")})};
        // Replaces the ID "u-Clear" that Chart made, so that the table below can look the chart up
        // under a telling name.
        all->Songs[1]->Levels[0].BeatmapID = "unknown-Clear";
        all->Songs[2]->Levels[0].BeatmapID = "three-Drizzle_Story";
        BeatmapUtils::Initialize({all});
    }
    void TearDown() override { BeatmapUtils::Reset(); }
};

TEST_F(SongDifficultyCatalogueTest, FullLabels) {
    // Without the localisation installed the names come back as their keys.
    const struct {
        // Finds the song in the catalogue. A "_Story" chart takes name and level from its plain
        // counterpart: "tide-Cloudburst_Story" is passed 0 but shows 11+, from the 11.5 of
        // Cloudburst.
        const char* chart;
        const char* difficulty;
        // The level to print for ordinary charts: Cloudburst passed with 0 shows no number,
        // although the catalogue has 11.5. Special shows its name alone, even with 14.5.
        double level;
        bool supTag;
        const char* text;
    } cases[] = {
        {"tide-Special", "Special", 14.5, true, "noun.difficulties.special"},
        {"tide-Cloudburst", "Cloudburst", 0, true, "noun.difficulties.cloudburst"},
        {"tide-Sprinkle", "Sprinkle", 7.5, false, "noun.difficulties.sprinkle 7+"},
        {"tide-Sprinkle", "Sprinkle", 7.5, true, "noun.difficulties.sprinkle 7<sup>+"},
        {"tide-Cloudburst_Story", "Cloudburst_Story", 0, false, "noun.difficulties.cloudburst 11+"},
        {"unknown-Clear", "Clear", 9, false, "Unknown"},
        {"three-Drizzle_Story", "Drizzle_Story", 2, false, "noun.difficulties.drizzle 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongDifficultyUtil::GetFullSongDifficultyText(c.chart, c.difficulty, c.level, c.supTag),
                  c.text)
            << c.chart;
    // An ID that is not in the catalogue throws instead of giving an empty label.
    EXPECT_ANY_THROW(SongDifficultyUtil::GetFullSongDifficultyText("no-such-chart", "Clear", 3));
}

// The button offers the first difficulty missing from Drizzle, Sprinkle, Cloudburst, Clear,
// whatever else is there: a song with only Clear still offers Drizzle. A song with Special offers
// Clear, although Sprinkle is missing too.
TEST(SongDifficultyJumpTest, LadderAndTarget) {
    const struct {
        std::vector<std::string> difficulties;
        const char* jump;
    } ladder[] = {{{}, "Drizzle"},
                  {{"Clear"}, "Drizzle"},
                  {{"Drizzle"}, "Sprinkle"},
                  {{"Drizzle", "Sprinkle"}, "Cloudburst"},
                  {{"Drizzle", "Sprinkle", "Cloudburst"}, "Clear"},
                  {{"Special", "Drizzle"}, "Clear"}};
    for (const auto& c : ladder) {
        std::vector<BeatmapObject::DifficultyObject> levels;
        for (const auto& d : c.difficulties)
            levels.push_back(Chart("s", d, "1"));
        EXPECT_EQ(SongDifficultyUtil::JumpDifficulty(levels), c.jump) << c.difficulties.size();
    }

    auto hiddenClear = Chart("c", "Clear", "9");
    hiddenClear.HideBeforeUnlock = true;
    // HideBeforeUnlock hides nothing while the group is met, so an unreachable condition is added
    // to make this chart really hidden.
    hiddenClear.UnlockConfig->Configs.push_back({{{GameLock::UnlockConditionType::Unreachable, {}}}});
    const auto a = Song("a", {Chart("a", "Drizzle", "1"), Chart("a", "Clear", "9")});
    const auto b = Song("b", {Chart("b", "Sprinkle", "3")});
    // The second Clear chart is open, yet the song is still no target for Clear, because its first
    // one is hidden.
    const auto c = Song("c", {hiddenClear, Chart("c", "Clear", "10")});
    const std::vector<std::shared_ptr<BeatmapObject>> chapter = {a, b, c};
    EXPECT_EQ(SongDifficultyUtil::JumpTarget(chapter, "Clear"), a); // c's first Clear chart is hidden
    EXPECT_EQ(SongDifficultyUtil::JumpTarget(chapter, "Sprinkle"), b);
    // No song of the chapter has the difficulty, so the target is null and a caller has to check
    // for it.
    EXPECT_EQ(SongDifficultyUtil::JumpTarget(chapter, "Cloudburst"), nullptr);
}

} // namespace
