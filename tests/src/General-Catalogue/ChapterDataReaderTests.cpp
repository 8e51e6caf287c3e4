// The chapter-data JSON reader: the documented form, shared songs, and refusals that name the place.
#include "src/General/Catalogue/ChapterDataReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace General::Catalogue;

constexpr const char* Document = R"({
  "FormatVersion": 1,
  "Chapters": [
    {"ChapterID": "All", "Title": "t", "SubTitle": "s", "Songs": ["s1", "s2"]},
    {"ChapterID": "Single", "Songs": ["s2"], "Action": 1}
  ],
  "Songs": [
    {"SongID": "s1", "RevealType": 2, "HideComposer": true, "OverrideOffset": 0.25,
     "SharingMetaData": {"Title": "One", "TitleCulture": [0, 70], "AudioUri": "resources:///a"},
     "Levels": [{"Difficulty": "Drizzle", "DifficultyValue": "1", "BeatmapID": "c1", "UITheme": 6,
                 "ReleaseStage": 1, "PlayCountRedeemID": 4294967295,
                 "UnlockConfig": {"Configs": [{"Conditions": [{"ConditionType": 27}]}]}}]},
    {"SongID": "s2"}
  ]
})";

TEST(ChapterDataReaderTest, ReadsChaptersAndSharesSongsBetweenThem) {
    const auto chapters = ReadChapterData(Document);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0]->ChapterID, "All");
    EXPECT_EQ(chapters[0]->Title, "t");
    ASSERT_EQ(chapters[0]->Songs.size(), 2u);
    EXPECT_EQ(chapters[1]->Songs[0], chapters[0]->Songs[1]);
    EXPECT_EQ(chapters[0]->CardAction, 0) << "no action: the card only enters its chapter";
    EXPECT_EQ(chapters[1]->CardAction, 1);
    const auto& s1 = *chapters[0]->Songs[0];
    EXPECT_EQ(s1.RevealType, SongRevealUI::RevealType::LifeGarden);
    EXPECT_TRUE(s1.HideComposer);
    EXPECT_FLOAT_EQ(s1.OverrideOffset, 0.25f);
    EXPECT_EQ(s1.SharingMetaData.TitleCulture, (std::vector<std::int32_t>{0, 70}));
    ASSERT_EQ(s1.Levels.size(), 1u);
    EXPECT_EQ(s1.Levels[0].UITheme, Common::Model::Theme::DazivGarden);
    EXPECT_EQ(s1.Levels[0].ReleaseStage, ReleaseStage::Release);
    EXPECT_EQ(s1.Levels[0].PlayCountRedeemID, 4294967295u);
    ASSERT_TRUE(s1.Levels[0].UnlockConfig);
    EXPECT_FALSE(s1.Levels[0].UnlockConfig->IsMeetRequirement());
    // A song without a group has none; defaults elsewhere.
    const auto& s2 = *chapters[0]->Songs[1];
    EXPECT_EQ(s2.UnlockConfig, nullptr);
    EXPECT_TRUE(s2.Levels.empty());
}

TEST(ChapterDataReaderTest, RefusesWhatIsNotInTheForm) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "JSON: "},
        {R"({"Chapter": []})", "chapter data: unknown member \"Chapter\""},
        {R"({"FormatVersion": 2})", "FormatVersion: only version 1 is known"},
        {R"({"Chapters": [{"Songs": ["missing"]}]})", "Chapters[0].Songs[0]: song \"missing\" is not defined"},
        {R"({"Songs": [{"SongID": "a"}, {"SongID": "a"}]})", "Songs[1].SongID: song \"a\" is defined twice"},
        {R"({"Songs": [{"SongID": 5}]})", "Songs[0].SongID: expected a text"},
        {R"({"Songs": [{"Levels": [{"UITheme": 7}]}]})", "Songs[0].Levels[0].UITheme: value 7 is outside 0..6"},
        {R"({"Songs": [{"Levels": [{"DifficultyValue": 10.3}]}]})", "Songs[0].Levels[0].DifficultyValue: expected a text"},
        {R"({"Songs": [{"RevealType": 3}]})", "Songs[0].RevealType: value 3 is outside 0..2"},
        {R"({"Chapters": [{"Action": 2}]})", "Chapters[0].Action: value 2 is outside 0..1"},
        {R"({"Songs": [{"Levels": [{"UnlockConfig": {"Configs": 1}}]}]})",
         "Songs[0].Levels[0].UnlockConfig.Configs: expected an array"},
        {R"({"Songs": [{"SharingMetaData": {"Composr": ""}}]})", "Songs[0].SharingMetaData: unknown member \"Composr\""},
    };
    for (const auto& c : cases) {
        try {
            ReadChapterData(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ChapterDataFormatException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace

namespace {

// Songs embedded n levels deep under one song.
std::string NestedSongs(int n) {
    std::string text = R"({"Songs":[)";
    for (int i = 0; i < n; ++i)
        text += R"({"SongID":"s)" + std::to_string(i) + R"(","Embedded":[)";
    text += R"({"SongID":"leaf"})";
    for (int i = 0; i < n; ++i)
        text += "]}";
    return text + "]}";
}

// Found by the fuzzer: a number too large for any type escaped the reader as the JSON library's
// out_of_range, which start-up does not expect; it is a refusal of the document like a syntax error.
TEST(ChapterDataReaderTest, NumbersPastEveryTypeAreARefusal) {
    EXPECT_THROW(ReadChapterData(R"({"Songs":[{"SongID":"s","Levels":[{"PlayCountRedeemID":42949E7295}]}]})"),
                 ChapterDataFormatException);
}

// About 6,000 levels once overflowed the reader's recursion at start (a crash, hence the child
// process); the nesting is bounded when the text is parsed, and ordinary embedding still reads.
TEST(ChapterDataReaderDeathTest, DeepNestingIsRefusedWithoutCrashing) {
    EXPECT_EQ(ReadChapterData(NestedSongs(10)).size(), 0u);
    EXPECT_EXIT(
        {
            bool refused = false;
            try {
                ReadChapterData(NestedSongs(6000));
            } catch (const ChapterDataFormatException& e) {
                refused = std::string(e.what()).find("nested deeper than") != std::string::npos;
            }
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
