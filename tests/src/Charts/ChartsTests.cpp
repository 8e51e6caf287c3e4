// Lead-in and lead-out, the parse environment, difficulty values, play settings and the chart text export.
#include "src/Charts/BeatmapCsvWriter.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapModelExtension.h"
#include "src/Charts/BeatmapNative.h"
#include "src/Charts/SharedStoryBoardAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/Common/Util/FormatException.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace Charts;
using Corvik::Beatmaps::BeatmapModel;

namespace {

// Runs a chart text through the real loader and hands back only the model. The compression flag is
// set in the callback on the context, as the loader itself has no argument for it.
BeatmapModel Parse(const std::string& text, bool compressed = false) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(
        bytes, {}, [&](Corvik::Beatmaps::BeatmapContext& c) { c.SetCompressedInput(compressed); });
    // The model is moved out before the context is disposed, so the returned value does not depend
    // on the context any more.
    BeatmapModel model = context->TakeMap();
    context->Dispose();
    return model;
}

std::string ReadFixture(const char* name) {
    // Binary mode keeps the line ends as stored; text mode on Windows would change them before the
    // parser sees them. A file that can't be opened gives an empty string.
    std::ifstream in(std::string(ORVANE_CHART_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets just the times and the fake flag. Everything else keeps the defaults of NoteData, which the
// export rows below rely on.
BeatmapModel::NoteData Note(float from, float to, bool fake = false) {
    BeatmapModel::NoteData n;
    n.FromTime = from;
    n.ToTime = to;
    n.Fake = fake;
    return n;
}

// The delay is static and would carry over into later tests. The destructor sets it to 0 at the
// end of each loop pass, so checks after the loop run without a delay.
struct DelayScope {
    explicit DelayScope(float delay) { BeatmapLoader::Delay = delay; }
    ~DelayScope() { BeatmapLoader::Delay = 0; }
};

} // namespace

TEST(ChartExport, FixturesParseBackToTheSameModel) {
    for (const char* name : {"tempo-changes.csv", "storyboard.json"}) {
        const BeatmapModel loaded = Parse(ReadFixture(name));
        const std::string text = BeatmapCsvWriter::ToCsv(loaded);
        // A search from the end that is limited to position 0 can only match at the start, so this
        // is a "starts with" test.
        EXPECT_EQ(text.rfind("ver,9\n", 0), 0u) << name;
        const BeatmapModel again = Parse(text);
        // Models are compared through their JSON text, which also makes a difference readable. One
        // fixture begins as JSON, so this also covers the way from that format into the chart
        // text.
        EXPECT_EQ(again.ToJson(), loaded.ToJson()) << name << "\n" << text;
    }
}

TEST(ChartExport, AwkwardValuesSurviveTheRoundTrip) {
    BeatmapModel model;
    // The title holds what could break a row: the field separator, the quote, the escape sign, a
    // line end, and characters of two and four bytes in UTF-8.
    model.Title = "Comma, \"quotes\", back\\slash\nnew line \u00e9 \U0001F3B5";
    // 0.1 has no exact float, so the writer needs enough digits for the parser to arrive at the
    // same float. The tiny 1e-5 may also be written with an exponent, which must be read back.
    model.SongOffset = 0.1f;
    model.PreviewTime = 1e-5f;
    model.DifficultyValue = 12.7;
    model.FormatVersionCode = 9; // the export always writes version 9
    model.BPMList.push_back({0.1f, 133.33333f, 4});
    model.BPMList.push_back({-2.5f, 1e-3f, 3});
    model.LineCount = 3;
    model.StoryBoardObjects.push_back({Corvik::Beatmaps::StoryBoardType::Text, "a, b \"c\"", false,
                                       Corvik::Beatmaps::StoryBoardLayer::Foreground});
    auto seconds = Note(1.5f, 1.5f);
    seconds.Line = 2;
    seconds.Type = 1;
    model.NoteList.push_back(seconds);
    auto beats = Note(0, 0);
    // Beat times are kept beside the times in seconds. When they are set, the row carries them
    // instead of FromTime and ToTime, which stay 0 here.
    beats.From = Corvik::Beatmaps::BeatTime{1, 2, 4};
    beats.To = Corvik::Beatmaps::BeatTime{3, 0, 1};
    beats.AP = true;
    model.NoteList.push_back(beats);
    auto tempo = Note(0, 0, true);
    // A note with beat times of four parts and a BPM of -1. It has no expected row of its own; the
    // comparison of the whole model covers it.
    tempo.BPM = -1;
    tempo.From = Corvik::Beatmaps::BeatTime{0, 1, 3, 1};
    tempo.To = Corvik::Beatmaps::BeatTime{0, 2, 3, 1};
    tempo.Type = 2;
    model.NoteList.push_back(tempo);
    BeatmapModel::AnimationData ani;
    ani.FromTime = 0.3f;
    ani.ToTime = 123456.7f;
    ani.FV = "-0.5";
    ani.TV = "oklch(0.5 0.1 30)";
    ani.Key = Corvik::Beatmaps::AnimationKey::Color;
    ani.Data = Corvik::Beatmaps::AnimationDataType::Storyboard;
    ani.I1 = 0;
    ani.Press = Corvik::Beatmaps::AnimationEasePress::QuartRoot;
    ani.Ease = Corvik::Beatmaps::AnimationEaseType::IO;
    ani.ValueExpression = true;
    // The expression contains a tab and a comma. The tab separates the parts of a beat time and
    // the comma separates fields, so both must survive inside a text field.
    ani.CustomEaseExpression = "sin(t*PI)\t, 2";
    model.AnimationList.push_back(ani);
    const std::string text = BeatmapCsvWriter::ToCsv(model);
    // Seconds are written as plain numbers; after the type come the fake flag and AP as F or T.
    EXPECT_NE(text.find("not,2,0,1.5,1.5,1,F,F\n"), std::string::npos) << text;
    // The parts of a beat time are joined by tabs, so 1, 2, 4 stays a single field of the
    // comma-separated row.
    EXPECT_NE(text.find("not,0,0,1\t2\t4,3\t0\t1,0,F,T\n"), std::string::npos) << text;
    EXPECT_EQ(Parse(text).ToJson(), model.ToJson()) << text;
}

TEST(ChartExport, EmptyModelHasTheVersionPropertiesAndLineCount) {
    BeatmapModel model;
    model.LineCount = 4;
    const std::string text = BeatmapCsvWriter::ToCsv(model);
    EXPECT_EQ(text.rfind("ver,9\nprp,", 0), 0u);
    EXPECT_NE(text.find("\nlns,4\n"), std::string::npos);
    // Without tempo entries and notes no such rows may appear. The search covers the whole text,
    // property row included.
    EXPECT_EQ(text.find("tmg"), std::string::npos);
    EXPECT_EQ(text.find("not"), std::string::npos);
    EXPECT_EQ(Parse(text).LineCount, 4);
}

TEST(ChartLeadIn, PrepareAndEndPrepareDurations) {
    struct Case {
        float firstNote;
        float delay;
        float prepare;
    };
    // The lead-in is 3 seconds plus however far the first note lies before zero once the delay is
    // added. For -2 and -1 the sum is -3, giving 6; for 1 and 0.5 it is positive, so 3 remains.
    const std::vector<Case> cases = {{1.0f, 0.5f, 3.0f}, {-1.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 3.0f}, {-2.0f, -1.0f, 6.0f}};
    for (const auto& c : cases) {
        DelayScope delay(c.delay);
        BeatmapModel chart;
        // The fake note at -50 comes first in the list and must be skipped; counting it would give
        // a lead-in of more than 50 seconds.
        chart.NoteList = {Note(-50, -50, true), Note(c.firstNote, c.firstNote + 1)};
        EXPECT_FLOAT_EQ(BeatmapModelExtension::PrepareDuration(chart), c.prepare) << c.firstNote;
    }
    BeatmapModel empty;
    // A chart with only fake notes counts as empty: the lead-in is the plain 3 seconds and there
    // is no lead-out.
    empty.NoteList = {Note(1, 1, true)};
    EXPECT_EQ(BeatmapModelExtension::PrepareDuration(empty), 3.0f);
    EXPECT_EQ(BeatmapModelExtension::EndPrepareDuration(empty, 100), 0.0f);
    BeatmapModel chart;
    // The end of the last real note, 99, is what counts; the fake note at 200 is ignored.
    chart.NoteList = {Note(1, 10), Note(90, 99), Note(200, 200, true)};
    // With a length of 120, y is 120 - 99 - 3 = 18, enough room after the last note, and the
    // lead-out is 1. With a length of 100, y is -2 and it grows to 2.
    EXPECT_EQ(BeatmapModelExtension::EndPrepareDuration(chart, 120), 1.0f);
    EXPECT_FLOAT_EQ(BeatmapModelExtension::EndPrepareDuration(chart, 100), 2.0f); // y = 100 - 99 - 3
}

TEST(ChartEnvironment, KeysInOrderWithDefaultsAndTheAudioState) {
    ParseEnvironmentSource source;
    // A value of this size with a fraction checks that the number is written out in full, neither
    // rounded nor with an exponent.
    source.LocalTimeMilliseconds = 1735344000123.5;
    source.ScreenWidth = 1920;
    source.ScreenHeight = 1080;
    source.StageWidth = 1280;
    source.StageHeight = 720;
    source.NoteScale = 1.5f;
    source.FlowSpeed = 1.0f;
    const auto env = BeatmapNative::GenerateEnv(source, std::string("anomaly"));
    // The list is compared pair by pair, so the order counts as well as the values. Both spellings
    // ieft_label and ietf_label must be present with the same value. With no nickname or language
    // set, the names are empty and the culture is en, US, Latn.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"time", "1735344000123.5"},   {"system.screen_width", "1920"}, {"system.screen_height", "1080"},
        {"stage.width", "1280"},       {"stage.height", "720"},          {"user.note_scale", "1.5"},
        {"user.flow_speed", "1"},      {"user.name", ""},                {"user.nickname", ""},
        {"user.culture.bcp47", "en"},  {"user.culture.ieft_label", "en"}, {"user.culture.ietf_label", "en"},
        {"user.culture.language", "en"}, {"user.culture.region", "US"},  {"user.culture.script", "Latn"},
        {"game.audio.state", "anomaly"},
    };
    EXPECT_EQ(env, expected);
    // A missing, an empty and a blank audio state all mean "not given". The key is then left out
    // altogether, which leaves 15 of the 16 entries.
    for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>("   "),
                                                    std::optional<std::string>("")}) {
        const auto without = BeatmapNative::GenerateEnv(source, blank);
        EXPECT_EQ(without.size(), 15u);
    }
    source.Nickname = "Ann";
    source.Language = ParseEnvironmentSource::Culture{"ja-JP", "ja", "JP", "Jpan"};
    // The map gives access by name but loses the insertion order, so it serves for lookups only.
    const auto named = BeatmapNative::ToMap(BeatmapNative::GenerateEnv(source, std::nullopt));
    EXPECT_EQ(named.at("user.nickname"), "Ann");
    EXPECT_EQ(named.at("user.culture.script"), "Jpan");
}

// The score record keeps the environment as one JSON object of texts in insertion order; the
// ranking screen's replay reads its audio state back from it.
TEST(ChartEnvironment, StoredAsOneObjectOfTextsInOrder) {
    ParseEnvironmentSource source;
    source.Nickname = "A \"quoted\" name";
    const auto env = BeatmapNative::GenerateEnv(source, std::string("anomaly"));
    const std::string json = BeatmapNative::ToJson(env);
    // The order can only be checked on the raw text, because nlohmann::json sorts the keys of an
    // object when it parses one.
    EXPECT_EQ(json.rfind(R"({"time":"0","system.screen_width":"0","system.screen_height":"0",)", 0), 0u) << json;
    const nlohmann::json parsed = nlohmann::json::parse(json);
    ASSERT_TRUE(parsed.is_object());
    // Equal sizes show that no key occurs twice, since a repeated key would collapse into one on
    // parsing.
    EXPECT_EQ(parsed.size(), env.size());
    EXPECT_EQ(parsed.at("game.audio.state"), "anomaly");
    // user.name is filled from the nickname as well, and its quotes must come back unescaped.
    EXPECT_EQ(parsed.at("user.name"), "A \"quoted\" name");
    EXPECT_EQ(BeatmapNative::ToJson({}), "{}");
}

TEST(ChartEnvironment, PackedChartsAreParsedAsCompressed) {
    // These bytes begin a valid plain chart, so the failure can only come from treating them as
    // compressed data. Any exception type is accepted.
    EXPECT_THROW(BeatmapNative::LoadFromPackedBeatmap(std::vector<std::uint8_t>{'v', 'e', 'r', ',', '9', '\n'}, {}),
                 std::exception);
}

TEST(ChartDifficulty, NormalizedValues) {
    // Values are rounded down to the next half, never up: 12.7 becomes 12.5 and 15.99 becomes
    // 15.5. 0.001 still counts as a value and gives 0.
    const std::vector<std::pair<const char*, double>> cases = {
        {"12.7", 12.5}, {"13", 13.0}, {"12.5", 12.5}, {"0.001", 0.0}, {"15.99", 15.5}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(BeatmapMetaExtension::NormalizedDifficultyValue(text), value) << text;
    }
    // Below 0.001 the result is NaN and not 0, which keeps "no difficulty" apart from a very low
    // one. NaN equals nothing, itself included, so callers have to test with isnan.
    EXPECT_TRUE(std::isnan(BeatmapMetaExtension::NormalizedDifficultyValue("0")));
    EXPECT_TRUE(std::isnan(BeatmapMetaExtension::NormalizedDifficultyValue("0.0005")));
    EXPECT_THROW(BeatmapMetaExtension::DifficultyValueF64("twelve"), Common::Util::FormatException);
}

TEST(PlaySettingsValues, FlowSpeedAndNoteSizeAreClamped) {
    struct Case {
        float flow, size, flowUsed, scaleUsed;
    };
    // Flow speed is limited to 0.25 to 1.25 and then raised by 0.75, so 2 becomes 1.25 + 0.75 = 2.
    // Note size is raised by 1: 3 is cut to 1 and gives 2, while -1 gives the device default 0.3 +
    // 1 = 1.3.
    const std::vector<Case> cases = {
        {-1, -1, 0.25f + 0.75f, 0.3f + 1}, {0.5f, 0.5f, 1.25f, 1.5f}, {2, 3, 1.25f + 0.75f, 2}};
    for (const auto& c : cases) {
        PlaySettings s;
        s.NoteFlowSpeed = c.flow;
        s.NoteSize = c.size;
        s.DeviceDefaultNoteSize = 0.3f;
        EXPECT_FLOAT_EQ(s.GetCalculatedNoteFlowSpeed(), c.flowUsed);
        EXPECT_FLOAT_EQ(s.GetCalculatedNoteScale(), c.scaleUsed);
    }
}

TEST(SharedStoryBoard, ThemeVariantFirstThenThePlainName) {
    // Must be a reference: TryFetch reads this shared map, and filling a copy would leave it with
    // nothing to find.
    auto& sprites = Charts::SharedStoryBoardAsset::Sprites();
    const auto plain = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    const auto light = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    sprites["cloud"] = plain;
    sprites["!skin1_cloud"] = light;
    EXPECT_EQ(Charts::SharedStoryBoardAsset::TryFetch("cloud", 1), light);
    // There is no entry for skin 0, so the lookup falls back to the plain name. If neither name
    // exists, as for "rain", the result is null.
    EXPECT_EQ(Charts::SharedStoryBoardAsset::TryFetch("cloud", 0), plain);
    EXPECT_EQ(Charts::SharedStoryBoardAsset::TryFetch("rain", 1), nullptr);
    // The map outlives the test, so its entries have to be removed for the tests that follow.
    sprites.clear();
}
