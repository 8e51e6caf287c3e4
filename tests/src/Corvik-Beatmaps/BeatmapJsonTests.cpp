// The chart model's JSON form: round trip, field order, what is left out, and malformed input.
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace Corvik::Beatmaps;
using ::testing::HasSubstr;

namespace {

// A model with every field away from its constructed value.
BeatmapModel FullModel() {
    BeatmapModel map;
    map.Contributors = {{"ann", "0f8fad5b-d9cb-469f-a165-70867728950e", "2024-03-01 00:05:09", 3}};
    map.Title = "Title \"quoted\"\nsecond line";
    map.Composer = "作曲";
    map.Illustrator = "illustrator";
    map.Beatmapper = "charter";
    map.BeatmapUID = "chart-1";
    map.Difficulty = "Hard";
    map.DifficultyValue = 12.7;
    map.UITheme = Common::Model::Theme::SkyIsland;
    map.AudioFile = "song.ogg";
    map.IllustrationFile = "art.png";
    map.PreviewTime = 30.5f;
    // 0.1 has no exact binary form, which makes it a good probe for precision lost between writing
    // and reading.
    map.SongOffset = 0.1f;
    map.FormatVersionCode = 8;
    map.BPMList = {{0, 120, 4}, {10.25f, 180.5f, 3}};
    BeatmapModel::NoteData note;
    note.Line = 1;
    // The note starts at a beat and ends in seconds, which leaves To empty, so the round trip also
    // covers an absent optional.
    note.ToTime = 3.75f;
    note.BPM = -1;
    note.Type = 2;
    note.Fake = true;
    note.AP = true;
    note.From = BeatTime{1, 2, 4, 1};
    // The second note keeps its constructed values, so defaults are covered next to the filled
    // record.
    map.NoteList = {note, BeatmapModel::NoteData{}};
    map.LineList = {{1, 2, 45, 1.5f}};
    map.LineCount = 2;
    BeatmapModel::AnimationData animation;
    animation.BPM = 1;
    animation.FromBeat = BeatTime{0, 0, 1};
    animation.ToTime = 12;
    animation.FV = "#fff";
    animation.TV = "oklch(0.7 0.1 90)";
    animation.I1 = 1;
    animation.Data = AnimationDataType::Storyboard;
    animation.Key = AnimationKey::Color;
    animation.Press = AnimationEasePress::Bezier;
    animation.Ease = AnimationEaseType::IO;
    animation.ValueExpression = true;
    animation.CustomEaseExpression = "sin(t)";
    map.AnimationList = {animation};
    map.PerformanceList = {animation};
    map.StoryBoardObjects = {{StoryBoardType::Text, "hello", true, StoryBoardLayer::Foreground}};
    return map;
}

TEST(BeatmapJson, ReadsBackWhatItWrites) {
    const BeatmapModel map = FullModel();
    const std::string text = map.ToJson();
    const BeatmapModel back = BeatmapModel::DeSerialize(text);
    // Comparing the two texts covers every written field at once, nested records included.
    EXPECT_EQ(back.ToJson(), text);
    // Equal texts alone would not notice a field that writer and reader both drop or mangle, so
    // single values are compared with the source model too.
    EXPECT_EQ(back.Title, map.Title);
    EXPECT_EQ(back.Composer, "作曲");
    EXPECT_EQ(back.UITheme, Common::Model::Theme::SkyIsland);
    EXPECT_EQ(back.SongOffset, 0.1f);
    EXPECT_EQ(back.DifficultyValue, 12.7);
    ASSERT_EQ(back.NoteList.size(), 2u);
    EXPECT_EQ(back.NoteList[0].From, (BeatTime{1, 2, 4, 1}));
    EXPECT_FALSE(back.NoteList[0].To.has_value()) << "an absent beat time must not come back as an empty one";
    EXPECT_EQ(back.NoteList[0].ToTime, 3.75f);
    EXPECT_FALSE(back.NoteList[1].From.has_value());
    ASSERT_EQ(back.AnimationList.size(), 1u);
    EXPECT_EQ(back.AnimationList[0].Key, AnimationKey::Color);
    EXPECT_EQ(back.AnimationList[0].Press, AnimationEasePress::Bezier);
    EXPECT_FALSE(back.AnimationList[0].ToBeat.has_value());
    EXPECT_EQ(back.StoryBoardObjects[0].Layer, StoryBoardLayer::Foreground);
    EXPECT_EQ(back.LineList[0].Rotation, 45.0f);
    // The byte form has to lead to the same model as the string form.
    EXPECT_EQ(BeatmapModel::FromJsonBytes(map.ToJsonBytes()).ToJson(), text);
}

TEST(BeatmapJson, WritesTheFieldsInDeclarationOrderAndNothingOfTheRuntime) {
    BeatmapModel map = FullModel();
    // These are working values of a loaded animation, not chart data. They are filled in, and
    // NoteCount is called, so that a writer that let runtime state through would add keys to the
    // lists checked below.
    map.AnimationList[0].FromValue = 3;
    map.AnimationList[0].ExpressionCache = {1, 2};
    map.NoteCount();
    // ordered_json keeps the keys in the order of the text. The plain json type sorts them by name
    // and would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(map.ToJson());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ::testing::ElementsAre(
                          "Contributors", "Title", "Composer", "Illustrator", "Beatmapper", "BeatmapUID",
                          "Difficulty", "DifficultyValue", "UITheme", "AudioFile", "IllustrationFile",
                          "PreviewTime", "SongOffset", "FormatVersionCode", "BPMList", "NoteList", "LineList",
                          "LineCount", "PerformanceList", "AnimationList", "StoryBoardObjects"));
    std::vector<std::string> animationKeys;
    for (const auto& [key, value] : json["AnimationList"][0].items()) {
        animationKeys.push_back(key);
    }
    EXPECT_THAT(animationKeys, ::testing::ElementsAre("BPM", "FromBeat", "ToBeat", "FromTime", "ToTime", "FV",
                                                      "TV", "I1", "Data", "Key", "Press", "Ease",
                                                      "ValueExpression", "CustomEaseExpression"));
    // An empty beat time is written as an explicit null under its key, so the set of keys does not
    // depend on the content.
    EXPECT_TRUE(json["NoteList"][0]["To"].is_null());
    // Enums are written as numbers, here 4 for SkyIsland.
    EXPECT_EQ(json["UITheme"], 4);
    // Single-precision values are written in their shortest form.
    EXPECT_THAT(map.ToJson(), HasSubstr("\"SongOffset\": 0.1,"));
}

TEST(BeatmapJson, AbsentFieldsKeepTheirConstructedValues) {
    // One document covers three situations: an unknown key is skipped, missing keys keep their
    // defaults, and an empty object still makes a full note.
    const BeatmapModel map =
        BeatmapModel::DeSerialize(R"({"Title": "x", "Unknown": [1, 2], "NoteList": [{}]})");
    EXPECT_EQ(map.Title, "x");
    EXPECT_EQ(map.PreviewTime, -1.0f);
    // The generated identifier is kept when the JSON has none: 32 hex digits and 4 dashes make 36
    // characters.
    EXPECT_EQ(map.BeatmapUID.size(), 36u);
    ASSERT_EQ(map.NoteList.size(), 1u);
    EXPECT_FALSE(map.NoteList[0].From.has_value());
    EXPECT_EQ(map.NoteCount(), 1);
    EXPECT_TRUE(std::isnan(BeatmapModel::DeSerialize(R"({"SongOffset": null})").SongOffset))
        << "null, written for a value JSON cannot hold, reads as not-a-number";
}

TEST(BeatmapJson, NamesTheFieldPathOfMalformedValues) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths use zero-based indexes: in [{}, {"Type": "x"}] the empty first note is accepted and
    // the error names NoteList[1].Type. The beat cell 3000000000 is above 2147483647, so it is
    // refused and not wrapped. The cut-off title text has 10 characters, so the parser reports
    // column 11, just past its end.
    const Case cases[] = {
        {R"({"NoteList": [{"From": [1, 2]}]})", "NoteList[0].From: a beat time has 3 or 4 cells, not 2"},
        {R"({"NoteList": [{"From": []}]})", "NoteList[0].From: a beat time has 3 or 4 cells, not 0"},
        {R"({"NoteList": [{}, {"Type": "x"}]})", "NoteList[1].Type: expected an integer, found a text"},
        {R"({"AnimationList": [{"FromBeat": [1, 2, 3000000000]}]})",
         "AnimationList[0].FromBeat[2]: out of the 32-bit"},
        {R"({"AnimationList": [{"FV": 1}]})", "AnimationList[0].FV: expected a text, found an integer"},
        {R"({"BPMList": {}})", "BPMList: expected a list, found an object"},
        {R"({"BPMList": [{"BPM": "fast"}]})", "BPMList[0].BPM: expected a number, found a text"},
        {R"({"StoryBoardObjects": [3]})", "StoryBoardObjects[0]: expected an object, found an integer"},
        {R"({"Contributors": [{"EditCount": 1.5}]})",
         "Contributors[0].EditCount: expected an integer, found a number"},
        {R"({"NoteList": [{"Fake": 1}]})", "NoteList[0].Fake: expected true or false, found an integer"},
        {R"([1])", "expected an object, found a list"},
        {R"({"Title": )", "JSON: parse error at line 1, column 11"},
        // A number past every type once escaped as the JSON library's out_of_range.
        {R"({"BPMList": [{"BPM": 1e99999}]})", "JSON: number overflow parsing '1e99999'"},
    };
    for (const auto& c : cases) {
        try {
            BeatmapModel::DeSerialize(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const BeatmapFormatException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.json;
        }
    }
}

TEST(BeatmapJson, ExportsAndReadsFiles) {
    const auto folder = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR);
    // Does nothing when the folder already exists, so the test can be run repeatedly.
    std::filesystem::create_directories(folder);
    const auto path = folder / "exported.json";
    const BeatmapModel map = FullModel();
    map.Export(path);
    EXPECT_EQ(BeatmapModel::Read(path).ToJson(), map.ToJson());
    EXPECT_THROW(BeatmapModel::Read(folder / "missing.json"), BeatmapException);
    // Export does not create missing parent folders: it reports the failed write as an exception,
    // as Read does for a missing file.
    EXPECT_THROW(map.Export(folder / "no-such-folder" / "x.json"), BeatmapException);
}

TEST(BeatmapJson, EveryModelGetsItsOwnVersionFourGuid) {
    // The third group must start with 4, the version digit, and the fourth with 8, 9, a or b, the
    // variant bits. Only lowercase digits match.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const BeatmapModel first;
    const BeatmapModel second;
    EXPECT_TRUE(std::regex_match(first.BeatmapUID, guid)) << first.BeatmapUID;
    // Two models built one after the other must differ, which rules out a fixed or shared
    // identifier.
    EXPECT_NE(first.BeatmapUID, second.BeatmapUID);
}

} // namespace
