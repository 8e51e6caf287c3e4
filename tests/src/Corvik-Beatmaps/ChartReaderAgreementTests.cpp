// The parser's shortcuts (the common-record reader of the text form, simdjson's on-demand reader of
// the JSON form) give the same model as its general readers, over the content pack's charts and a
// large generated one.
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"
#include "tests/support/GeneratedChartSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Corvik::Beatmaps;

namespace {

const BeatmapContext::EnvironmentMap kEnvironment = {{"user.name", "Ann"}};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

BeatmapModel Load(const std::string& bytes, bool compressed = false) {
    auto context = CorvikBeatmap::LoadBeatmap(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), kEnvironment,
        [compressed](BeatmapContext& c) { c.SetCompressedInput(compressed); });
    return context->TakeMap();
}

// The whole model as JSON, every float in its shortest exact form; a chart without an id gets a
// new one at each load, so the id is left out.
std::string Model(BeatmapModel map) {
    map.BeatmapUID.clear();
    return map.ToJson();
}

// The chart text with every note and animation record moved off the shortcut: a space after the
// tag's comma is read only by the general reader, which skips it.
std::string ForGeneralReader(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("not,", 0) == 0 || line.rfind("ani,", 0) == 0) {
            line.insert(4, " ");
        }
        out += line + "\n";
    }
    return out;
}

// The JSON form with a number spelled in more digits than the on-demand reader takes, so that
// the tree reader reads the whole chart; the value is the same double.
std::string ForTreeReader(const std::string& json) {
    const std::string key = "\"DifficultyValue\": ";
    const size_t at = json.find(key);
    EXPECT_NE(at, std::string::npos);
    const size_t value = at + key.size();
    const size_t end = json.find_first_of(",\n}", value);
    std::string number = json.substr(value, end - value);
    if (number.find('.') == std::string::npos) {
        number += ".0";
    }
    return json.substr(0, value) + number + "000000000000000000000" + json.substr(end);
}

std::string Inflate(const std::string& frame) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
    const std::int64_t size = Corvik::Binding::BindingC::CompressingDecompressGetTargetBufferSize(
        CORVIK_COMPRESSING_ZSTD, bytes, frame.size());
    EXPECT_GT(size, 0);
    std::string text(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    EXPECT_EQ(Corvik::Binding::BindingC::CompressingDecompress(CORVIK_COMPRESSING_ZSTD, bytes, frame.size(),
                                                               reinterpret_cast<std::uint8_t*>(text.data()),
                                                               text.size()),
              size);
    return text;
}

struct Chart {
    std::string name;
    // The chart text, and the compressed form the game loads when it has one.
    std::string text;
    std::string frame;
};

// The content pack's charts by song and difficulty, and the generated chart.
std::vector<Chart> Charts() {
    std::vector<Chart> charts;
    for (const auto& song :
         std::filesystem::directory_iterator(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Songs")) {
        for (const auto& file : std::filesystem::directory_iterator(song.path())) {
            const std::string name = file.path().stem().string();
            if (file.path().extension() != ".bytes" || name == "illustration" || name == "jacket") {
                continue;
            }
            const std::string frame = ReadFile(file.path());
            charts.push_back({song.path().filename().string() + "/" + name, Inflate(frame), frame});
        }
    }
    std::sort(charts.begin(), charts.end(), [](const Chart& a, const Chart& b) { return a.name < b.name; });
    charts.push_back({"generated", TestSupport::GeneratedTextChart(2000, 4000), ""});
    return charts;
}

TEST(ChartReaderAgreement, ShortcutsGiveTheModelOfTheGeneralReaders) {
    const auto charts = Charts();
    ASSERT_GE(charts.size(), 10u) << "the content pack's charts are missing";
    for (const auto& chart : charts) {
        const BeatmapModel text = Load(chart.text);
        ASSERT_GT(text.NoteList.size(), 0u) << chart.name;
        ASSERT_GT(text.AnimationList.size(), 0u) << chart.name;
        const std::string expected = Model(text);
        EXPECT_EQ(Model(Load(ForGeneralReader(chart.text))), expected)
            << chart.name << ": text, general reader";
        if (!chart.frame.empty()) {
            EXPECT_EQ(Model(Load(chart.frame, true)), expected) << chart.name << ": compressed";
        }
        const std::string json = text.ToJson();
        EXPECT_EQ(Model(Load(json)), expected) << chart.name << ": JSON, on-demand reader";
        EXPECT_EQ(Model(Load(ForTreeReader(json))), expected) << chart.name << ": JSON, tree reader";
        EXPECT_EQ(Model(BeatmapModel::DeSerialize(json)), expected)
            << chart.name << ": JSON, the model's reader";
    }
}

} // namespace
