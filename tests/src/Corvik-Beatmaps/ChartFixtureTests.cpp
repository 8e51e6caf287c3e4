// The hand-written test charts load through libCorvik, plain and compressed, with the counts a charter
// expects.
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace Corvik::Beatmaps;

namespace {

// Loads chart files from the fixture directory through CorvikBeatmap::LoadBeatmap and compares the
// resulting models with known counts, with a compressed load and with the model's own JSON reader.
// ReadFixture supplies the bytes, Compress wraps them in a Zstandard frame, and Load tells the
// context which of the two it is getting. Content reduces a model to the part that two loads must
// share, so that whole charts can be compared as strings.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(ORVANE_CHART_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    EXPECT_FALSE(bytes.empty()) << name;
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes) {
    // Input that is small or hardly compressible can grow when framed, so the buffer gets 256
    // bytes more than the source.
    std::vector<std::uint8_t> frame(bytes.size() + 256);
    const std::int64_t size = Corvik::Binding::BindingC::CompressingCompress(
        CORVIK_COMPRESSING_ZSTD, bytes.data(), bytes.size(), frame.data(), frame.size(), 19);
    EXPECT_GT(size, 0);
    // A result of zero or less has already failed the check above, which does not stop the
    // function. The clamp keeps a negative value from turning into a huge size.
    frame.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    return frame;
}

// The callback sets the input form on the context, and the model is then taken out of the context,
// which ends with this function.
BeatmapModel Load(const std::vector<std::uint8_t>& bytes, bool compressed) {
    auto context =
        CorvikBeatmap::LoadBeatmap(bytes, {}, [&](BeatmapContext& c) { c.SetCompressedInput(compressed); });
    return context->TakeMap();
}

// The parsed content of a model without its metadata, as JSON.
std::string Content(const BeatmapModel& map) {
    // Only the listed fields are compared. A new content field on the model has to be copied here
    // too, or a difference in it goes unnoticed. The id is blanked so that it cannot make two
    // equal charts differ.
    BeatmapModel content;
    content.BeatmapUID = "";
    content.LineCount = map.LineCount;
    content.BPMList = map.BPMList;
    content.NoteList = map.NoteList;
    content.AnimationList = map.AnimationList;
    content.StoryBoardObjects = map.StoryBoardObjects;
    return content.ToJson();
}

// Ends given in beats are resolved through the map's tempos. The search starts from 0, so a chart
// without notes gives 0, and fake notes are included.
float LastNoteEnd(const BeatmapModel& map) {
    float end = 0;
    for (const auto& note : map.NoteList) {
        end = std::max(end, BeatmapModelExtension::EndTime(note, map));
    }
    return end;
}

// The expected numbers check each other: in the first chart 3 taps, 3 holds, 2 drags and 1
// fracture make 9 notes, and the combo is 9 - 1 fracture + 3 holds = 11.
TEST(ChartFixtures, LoadWithTheirCounts) {
    struct Case {
        const char* file;
        std::string title;
        std::int32_t lines, tempos, notes, combo, taps, holds, drags, fractures, animations, storyboards;
        float lastNoteEnd;
    };
    const Case cases[] = {
        {"tempo-changes.csv", "Tempo Changes", 2, 3, 9, 11, 3, 3, 2, 1, 2, 0, 14.5f},
        {"storyboard.json", "Storyboard", 2, 2, 3, 4, 1, 1, 1, 0, 28, 3, 7.2f},
    };
    for (const auto& c : cases) {
        const auto bytes = ReadFixture(c.file);
        const BeatmapModel map = Load(bytes, false);
        EXPECT_EQ(map.Title, c.title) << c.file;
        EXPECT_EQ(map.LineCount, c.lines) << c.file;
        EXPECT_EQ(static_cast<std::int32_t>(map.BPMList.size()), c.tempos) << c.file;
        EXPECT_EQ(map.NoteCount(), c.notes) << c.file;
        EXPECT_EQ(map.ComboCount(), c.combo) << c.file;
        EXPECT_EQ(map.TapCount(), c.taps) << c.file;
        EXPECT_EQ(map.HoldCount(), c.holds) << c.file;
        EXPECT_EQ(map.DragCount(), c.drags) << c.file;
        EXPECT_EQ(map.FractureCount(), c.fractures) << c.file;
        EXPECT_EQ(static_cast<std::int32_t>(map.AnimationList.size()), c.animations) << c.file;
        EXPECT_EQ(static_cast<std::int32_t>(map.StoryBoardObjects.size()), c.storyboards) << c.file;
        EXPECT_FLOAT_EQ(LastNoteEnd(map), c.lastNoteEnd) << c.file;
        EXPECT_EQ(Content(Load(Compress(bytes), true)), Content(map)) << c.file << " compressed";
    }
}

// Two separate code paths read the same JSON, so a field added to one must be added to the other.
// Content leaves out the song offset, which is why it is compared by itself.
TEST(ChartFixtures, TheParserAndTheModelReadTheJsonFormAlike) {
    const auto bytes = ReadFixture("storyboard.json");
    const BeatmapModel parsed = Load(bytes, false);
    const BeatmapModel read = BeatmapModel::FromJsonBytes(bytes);
    EXPECT_EQ(Content(parsed), Content(read));
    EXPECT_EQ(parsed.SongOffset, read.SongOffset);
    EXPECT_EQ(read.UITheme, Common::Model::Theme::SuperStructure);
}

// The sets count distinct values over both files together, so neither has to hold them all. A key
// or kind added to the enumerations needs a fixture that uses it and a new number here.
TEST(ChartFixtures, TogetherAnimateEveryKeyOfEveryKind) {
    std::set<int> keys;
    std::set<int> kinds;
    for (const char* file : {"tempo-changes.csv", "storyboard.json"}) {
        // The loop reads a member straight from the temporary model, which keeps that whole model
        // alive until the loop ends.
        for (const auto& animation : Load(ReadFixture(file), false).AnimationList) {
            keys.insert(static_cast<int>(animation.Key));
            kinds.insert(static_cast<int>(animation.Data));
        }
    }
    EXPECT_EQ(keys.size(), 24u);
    EXPECT_EQ(kinds.size(), 3u);
}

TEST(ChartFixtures, AZeroDenominatorIsRefusedWithItsLine) {
    try {
        Load(ReadFixture("zero-denominator.csv"), false);
        FAIL() << "loaded";
    } catch (const BeatmapLoadException& e) {
        // The message has to lead a charter to the spot: line number, record tag, field and the
        // value found. Only this part is matched, so text around it may change.
        EXPECT_THAT(e.FullMessage(),
                    ::testing::HasSubstr("line 6 (not): To: the denominator must be positive (found 0)"));
    }
}

} // namespace
