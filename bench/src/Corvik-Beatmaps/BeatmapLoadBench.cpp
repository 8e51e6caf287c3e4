// Loading a large generated chart (10,000 notes, 20,000 animation segments) into a model, each
// form timed in turn with its peer (the bare inflation, simdjson's parse) and shown as a ratio.
#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"
#include "tests/support/GeneratedChartSupport.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

using namespace Corvik::Beatmaps;

namespace {

constexpr int kNotes = 10000;
constexpr int kAnimations = 20000;

std::string GenerateTextChart() {
    return TestSupport::GeneratedTextChart(kNotes, kAnimations);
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

// The medians of a case's runs and of its peer's, taken in turn within each iteration so that both
// see the same machine; the case's own runs are the iteration times.
class AgainstPeer {
public:
    template <typename Own, typename Peer> void Run(benchmark::State& state, Own&& own, Peer&& peer) {
        for (auto _ : state) {
            peer_.push_back(Seconds(peer));
            own_.push_back(Seconds(own));
            state.SetIterationTime(own_.back());
        }
    }

    // Sets the counter ratio to the case's median over the peer's, and peer_ms to the peer's median.
    void Report(benchmark::State& state, const char* ratio) {
        if (own_.empty()) {
            return;
        }
        state.counters[ratio] = Median(own_) / Median(peer_);
        state.counters["peer_ms"] = Median(peer_) * 1e3;
    }

private:
    template <typename F> static double Seconds(F& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static double Median(std::vector<double> values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::vector<double> own_;
    std::vector<double> peer_;
};

// Loads the chart into a model, as the play loader does, and checks it kept every record.
void LoadOnce(benchmark::State& state, std::span<const std::uint8_t> bytes, bool compressed) {
    auto context = CorvikBeatmap::LoadBeatmap(
        bytes, kEnvironment, [compressed](BeatmapContext& c) { c.SetCompressedInput(compressed); });
    BeatmapModel map = context->TakeMap();
    context->Dispose();
    benchmark::DoNotOptimize(map.AnimationList.data());
    if (map.NoteList.size() != kNotes || map.AnimationList.size() != kAnimations) {
        state.SkipWithError("the chart lost records");
    }
}

// Inflating the frame and nothing else: the floor of any load of a compressed chart.
void InflateOnce(benchmark::State& state, const std::vector<std::uint8_t>& frame, std::string& out) {
    const std::size_t size = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
    if (ZSTD_isError(size) || size != out.size()) {
        state.SkipWithError("zstd refused the frame");
    }
    benchmark::DoNotOptimize(out.data());
}

// simdjson's parse of the JSON chart into its document, every value checked: the bare parse.
void SimdjsonOnce(benchmark::State& state, simdjson::dom::parser& parser,
                  const simdjson::padded_string& json) {
    simdjson::dom::element root;
    if (parser.parse(json).get(root) != simdjson::SUCCESS) {
        state.SkipWithError("simdjson refused the chart");
    }
    benchmark::DoNotOptimize(root);
}

void Counters(benchmark::State& state, std::size_t inputBytes, std::size_t chartBytes) {
    state.counters["input_bytes"] = static_cast<double>(inputBytes);
    state.counters["chart_bytes"] = static_cast<double>(chartBytes);
    state.SetItemsProcessed(state.iterations() * (kNotes + kAnimations));
}

// The compressed text chart, against inflating it (x_inflate).
void BM_LoadCompressedTextChart(benchmark::State& state) {
    static const std::string text = GenerateTextChart();
    static const std::vector<std::uint8_t> frame = Compress(text);
    std::string inflated(text.size(), '\0');
    AgainstPeer times;
    times.Run(
        state, [&] { LoadOnce(state, frame, true); }, [&] { InflateOnce(state, frame, inflated); });
    times.Report(state, "x_inflate");
    Counters(state, frame.size(), text.size());
}
BENCHMARK(BM_LoadCompressedTextChart)->Unit(benchmark::kMillisecond)->UseManualTime();

// The compressed JSON chart, against inflating it and simdjson's parse of the result
// (x_inflate_simdjson).
void BM_LoadCompressedJsonChart(benchmark::State& state) {
    static const std::string json = ToJsonForm(GenerateTextChart());
    static const std::vector<std::uint8_t> frame = Compress(json);
    std::string inflated(json.size(), '\0');
    simdjson::dom::parser parser;
    AgainstPeer times;
    times.Run(
        state, [&] { LoadOnce(state, frame, true); },
        [&] {
            InflateOnce(state, frame, inflated);
            SimdjsonOnce(state, parser, simdjson::padded_string(inflated));
        });
    times.Report(state, "x_inflate_simdjson");
    Counters(state, frame.size(), json.size());
}
BENCHMARK(BM_LoadCompressedJsonChart)->Unit(benchmark::kMillisecond)->UseManualTime();

// The plain JSON chart, against simdjson's parse of the same bytes (x_simdjson).
void BM_LoadJsonChart(benchmark::State& state) {
    static const std::string json = ToJsonForm(GenerateTextChart());
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    AgainstPeer times;
    times.Run(
        state, [&] { LoadOnce(state, bytes, false); }, [&] { SimdjsonOnce(state, parser, padded); });
    times.Report(state, "x_simdjson");
    Counters(state, json.size(), json.size());
}
BENCHMARK(BM_LoadJsonChart)->Unit(benchmark::kMillisecond)->UseManualTime();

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

// The peers on their own.

void BM_SimdjsonParseJsonChart(benchmark::State& state) {
    static const std::string json = ToJsonForm(GenerateTextChart());
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        SimdjsonOnce(state, parser, padded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_SimdjsonParseJsonChart)->Unit(benchmark::kMillisecond);

void Inflate(benchmark::State& state, const std::string& plain) {
    const std::vector<std::uint8_t> frame = Compress(plain);
    std::string out(plain.size(), '\0');
    for (auto _ : state) {
        InflateOnce(state, frame, out);
    }
}
void BM_InflateTextChart(benchmark::State& state) {
    Inflate(state, GenerateTextChart());
}
BENCHMARK(BM_InflateTextChart)->Unit(benchmark::kMillisecond);
void BM_InflateJsonChart(benchmark::State& state) {
    Inflate(state, ToJsonForm(GenerateTextChart()));
}
BENCHMARK(BM_InflateJsonChart)->Unit(benchmark::kMillisecond);

} // namespace
