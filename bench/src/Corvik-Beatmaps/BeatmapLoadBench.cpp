// Loading a large generated chart (10,000 notes, 20,000 animation segments), compressed, into a model,
// beside simdjson's parse of the JSON form and the bare inflation of each form.
#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>
#include <zstd.h>

#include <random>
#include <stdexcept>

using namespace Corvik::Beatmaps;

namespace {

constexpr int kNotes = 10000;
constexpr int kAnimations = 20000;
constexpr int kLines = 24;

// A chart in the text form shaped like a dense real one: a few tempo changes, notes of every
// kind on many lines, most animation segments on lines, some on notes, a few on storyboards.
std::string GenerateTextChart() {
    std::mt19937 random(2024);
    std::string text = "ver,9\nprp,\"Title\",\"Generated\"\nprp,\"SongOffset\",0.05\n"
                       "tmg,0,172,4\ntmg,60,86,4\ntmg,90,172,4\ntmg,150,200,4\n";
    text += fmt::format("lns,{}\n", kLines);
    text += "sbo,0,\"sky.png\",0\nsbo,1,\"Hello ${user.name}\",2\nsbo,2,\"glass.png\",1\n";
    for (int i = 0; i < kNotes; ++i) {
        const int whole = i / 8;
        const int numerator = static_cast<int>(random() % 8);
        const int type = static_cast<int>(random() % 10) == 0   ? 1
                         : static_cast<int>(random() % 25) == 0 ? 2
                                                                : 0;
        const int length = type == 0 && random() % 6 == 0 ? 2 : 0;
        text +=
            fmt::format("not,{},0,{}\t{}\t8,{}\t{}\t8,{},{},F\n", static_cast<int>(random() % kLines), whole,
                        numerator, whole + length, numerator, type, random() % 50 == 0 ? 'T' : 'F');
    }
    for (int i = 0; i < kAnimations; ++i) {
        const int whole = i / 16;
        const int key = static_cast<int>(random() % 14);
        const int data = i % 10 < 7 ? 0 : i % 10 < 9 ? 1 : 2;
        const int target = data == 0   ? static_cast<int>(random() % kLines)
                           : data == 1 ? static_cast<int>(random() % kNotes)
                                       : static_cast<int>(random() % 3);
        text += fmt::format("ani,0,{}\t0\t4,{}\t{}\t4,{},\"{:.2f}\",\"{:.2f}\",{},{},{},{},F,\"\"\n", whole,
                            whole + 1, static_cast<int>(random() % 4), key, (random() % 2000) / 10.0 - 100,
                            (random() % 2000) / 10.0 - 100, data, target, static_cast<int>(random() % 16),
                            static_cast<int>(random() % 3));
    }
    return text;
}

// The same chart in the JSON form.
std::string ToJsonForm(const std::string& text) {
    auto context = CorvikBeatmap::LoadBeatmap(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), {}, nullptr);
    return context->Map().ToJson();
}

std::vector<std::uint8_t> Compress(const std::string& bytes) {
    std::vector<std::uint8_t> frame(bytes.size() + bytes.size() / 100 + 1024);
    const std::int64_t size = Corvik::Binding::BindingC::CompressingCompress(
        CORVIK_COMPRESSING_ZSTD, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
        frame.data(), frame.size(), 9);
    if (size < 0) {
        throw std::runtime_error("compression failed");
    }
    frame.resize(static_cast<std::size_t>(size));
    return frame;
}

const BeatmapContext::EnvironmentMap kEnvironment = {{"user.name", "Ann"}, {"user.nickname", "Ann"}};

void LoadCompressed(benchmark::State& state, const std::vector<std::uint8_t>& frame, std::size_t plainSize) {
    const CorvikBeatmap::Configurer compressed = [](BeatmapContext& context) {
        context.SetCompressedInput(true);
    };
    for (auto _ : state) {
        auto context = CorvikBeatmap::LoadBeatmap(frame, kEnvironment, compressed);
        BeatmapModel map = context->TakeMap();
        context->Dispose();
        benchmark::DoNotOptimize(map.AnimationList.data());
        if (map.NoteList.size() != kNotes || map.AnimationList.size() != kAnimations) {
            state.SkipWithError("the chart lost records");
        }
    }
    state.counters["compressed_bytes"] = static_cast<double>(frame.size());
    state.counters["chart_bytes"] = static_cast<double>(plainSize);
    state.SetItemsProcessed(state.iterations() * (kNotes + kAnimations));
}

void BM_LoadCompressedTextChart(benchmark::State& state) {
    static const std::string text = GenerateTextChart();
    static const std::vector<std::uint8_t> frame = Compress(text);
    LoadCompressed(state, frame, text.size());
}
BENCHMARK(BM_LoadCompressedTextChart)->Unit(benchmark::kMillisecond);

// The parser's count of the note and animation records of the plain chart text, which the load
// asks for before it parses.
void BM_CountTextChartRecords(benchmark::State& state) {
    static const std::string text = GenerateTextChart();
    void* parser = nullptr;
    if (BeatmapBinding::BeatmapBeatmapCreate(&parser) < 0 ||
        BeatmapBinding::BeatmapBeatmapSetData(parser, reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size()) < 0) {
        state.SkipWithError("no parser");
        return;
    }
    for (auto _ : state) {
        // A new compression mark drops the counts the parser kept for its bytes.
        BeatmapBinding::BeatmapBeatmapSetCompressedInput(parser, 1);
        BeatmapBinding::BeatmapBeatmapSetCompressedInput(parser, 0);
        std::int64_t notes = 0;
        std::int64_t animations = 0;
        BeatmapBinding::BeatmapBeatmapRecordCounts(parser, &notes, &animations);
        if (notes != kNotes || animations != kAnimations) {
            state.SkipWithError("wrong counts");
        }
    }
    BeatmapBinding::BeatmapBeatmapDestroy(&parser);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CountTextChartRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadCompressedJsonChart(benchmark::State& state) {
    static const std::string json = ToJsonForm(GenerateTextChart());
    static const std::vector<std::uint8_t> frame = Compress(json);
    LoadCompressed(state, frame, json.size());
}
BENCHMARK(BM_LoadCompressedJsonChart)->Unit(benchmark::kMillisecond);

} // namespace

// The peers: what reading the same bytes costs at the least.
namespace {

// simdjson parsing the JSON chart into its document, every value checked.
void BM_SimdjsonParseJsonChart(benchmark::State& state) {
    static const std::string json = ToJsonForm(GenerateTextChart());
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the chart");
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_SimdjsonParseJsonChart)->Unit(benchmark::kMillisecond);

// Only inflating the compressed chart, the floor of any load of it.
void Inflate(benchmark::State& state, const std::string& plain) {
    const std::vector<std::uint8_t> frame = Compress(plain);
    std::string out(plain.size(), '\0');
    for (auto _ : state) {
        const std::size_t size = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
        if (ZSTD_isError(size) || size != plain.size()) {
            state.SkipWithError("zstd refused the frame");
        }
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_InflateTextChart(benchmark::State& state) { Inflate(state, GenerateTextChart()); }
BENCHMARK(BM_InflateTextChart)->Unit(benchmark::kMillisecond);
void BM_InflateJsonChart(benchmark::State& state) { Inflate(state, ToJsonForm(GenerateTextChart())); }
BENCHMARK(BM_InflateJsonChart)->Unit(benchmark::kMillisecond);

} // namespace
