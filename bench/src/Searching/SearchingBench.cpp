// The chart search's query latency over 10,000 charts (p50/p95), side by side with SQLite FTS5
// over the same titles, and the cost of building the search service.
#include "bench/src/Findrel/Fts5TitleIndex.h"
#include "engine/content/Resources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Searching/Indexing/ChartIndexWriter.h"
#include "src/Searching/Indexing/SearchingFacede.h"
#include "src/Searching/Util/ChartDocuments.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/ChartCatalogueSupport.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using BenchSupport::Latencies;
using General::Catalogue::BeatmapUtils;
using Searching::SearchingFacede;
using TestSupport::GeneratedCatalogue;

constexpr int kCharts = 10000;
constexpr int kQueries = 400;

// The catalogue, its index database, the search service over both, and FTS5 over the titles.
struct Fixture {
    TestSupport::TempFolder folder{"searching-bench"};
    std::vector<BenchSupport::TitleDocument> titles;
    std::unique_ptr<BenchSupport::Fts5TitleIndex> fts5;
    std::vector<std::string> queries;

    Fixture() {
        Engine::Resources::SetRoot(ORVANE_BUILD_CONTENT_DIR);
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Translation::LanguageManager::Instance().SetLanguage(Translation::LanguageType::English);
        BeatmapUtils::Initialize({GeneratedCatalogue::All(kCharts)});
        const std::string database = folder / "chart_documents_indexing.db";
        Searching::ChartIndexWriter::Write(Searching::ChartDocuments::FromCatalogue(), database);
        SearchingFacede::ResetService(
            [database] { return std::make_unique<Searching::SongsSearchingService>(database, "en"); });
        SearchingFacede::Init();
        for (const auto& chart : BeatmapUtils::GetCharts()) {
            titles.push_back({chart.ChartInfo.BeatmapID, chart.ChartInfo.MetaData.Title});
        }
        fts5 = std::make_unique<BenchSupport::Fts5TitleIndex>(folder.Path() / "fts5.db", titles);
        // What players type: a whole title, its number, its common word (a quarter of the
        // catalogue), a word's start, a word and a difficulty filter.
        std::mt19937 random(17);
        for (int q = 0; q < kQueries; ++q) {
            const auto& title = titles[std::uniform_int_distribution(0, kCharts - 1)(random)].title;
            const auto space = title.find(' ');
            switch (q % 5) {
            case 0:
                queries.push_back(title);
                break;
            case 1:
                queries.push_back(title.substr(space + 1));
                break;
            case 2:
                queries.push_back(title.substr(0, space));
                break;
            case 3:
                queries.push_back(title.substr(space + 1, 3));
                break;
            default:
                queries.push_back(title.substr(space + 1) + " star>=10");
                break;
            }
        }
    }
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }
};

// The words of a query FTS5 is given: its text, filters left out.
std::vector<std::string> Words(const std::string& query) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < query.size()) {
        auto end = query.find(' ', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        auto word = query.substr(start, end - start);
        if (!word.empty() && word.find_first_of("<=>") == std::string::npos) {
            words.push_back(std::move(word));
        }
        start = end + 1;
    }
    return words;
}

void BM_SearchServiceBuild(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    const std::string database = fixture.folder / "chart_documents_indexing.db";
    for (auto _ : state) {
        Searching::SongsSearchingService service(database, "en");
        benchmark::DoNotOptimize(service.Indexes().size());
    }
}
BENCHMARK(BM_SearchServiceBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every query through the whole chart search and through FTS5, interleaved, in one run.
void BM_SearchChartVersusFts5(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    std::vector<std::vector<std::string>> words;
    for (const auto& query : fixture.queries) {
        words.push_back(Words(query));
    }
    // Warm both: the database postings are read once, FTS5's pages come into the cache.
    for (std::size_t i = 0; i < fixture.queries.size(); ++i) {
        benchmark::DoNotOptimize(SearchingFacede::SearchChart(fixture.queries[i]).Size());
        benchmark::DoNotOptimize(fixture.fts5->Search(words[i]));
    }
    Latencies ours, fts5;
    std::size_t found = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < fixture.queries.size(); ++i) {
            ours.Time([&] { found += SearchingFacede::SearchChart(fixture.queries[i]).Size(); });
            fts5.Time([&] { benchmark::DoNotOptimize(fixture.fts5->Search(words[i])); });
        }
    }
    state.counters["search_p50_us"] = ours.Percentile(0.50);
    state.counters["search_p95_us"] = ours.Percentile(0.95);
    state.counters["fts5_p50_us"] = fts5.Percentile(0.50);
    state.counters["fts5_p95_us"] = fts5.Percentile(0.95);
    state.counters["p95_ratio"] = ours.Percentile(0.95) / std::max(1e-9, fts5.Percentile(0.95));
    state.counters["p50_ratio"] = ours.Percentile(0.50) / std::max(1e-9, fts5.Percentile(0.50));
    state.counters["found_per_query"] =
        static_cast<double>(found) / static_cast<double>(std::max<std::size_t>(1, ours.micros.size()));
}
BENCHMARK(BM_SearchChartVersusFts5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same queries kind by kind (whole title, number, common word, a number's first three
// digits, number with a difficulty filter), each kind's p50 and p95 over FTS5's: where the mix's p50 and
// p95 come from. FTS5 is given the words only, so it does no filtering.
void BM_SearchChartKindsVersusFts5(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    static const char* kinds[] = {"title", "number", "word", "digits", "filtered"};
    std::vector<Latencies> ours(5), fts5(5);
    for (auto _ : state) {
        for (std::size_t i = 0; i < fixture.queries.size(); ++i) {
            const auto words = Words(fixture.queries[i]);
            ours[i % 5].Time(
                [&] { benchmark::DoNotOptimize(SearchingFacede::SearchChart(fixture.queries[i]).Size()); });
            fts5[i % 5].Time([&] { benchmark::DoNotOptimize(fixture.fts5->Search(words)); });
        }
    }
    for (std::size_t k = 0; k < 5; ++k) {
        state.counters[std::string(kinds[k]) + "_p50_us"] = ours[k].Percentile(0.50);
        state.counters[std::string(kinds[k]) + "_p50_ratio"] =
            ours[k].Percentile(0.50) / std::max(1e-9, fts5[k].Percentile(0.50));
        state.counters[std::string(kinds[k]) + "_p95_us"] = ours[k].Percentile(0.95);
        state.counters[std::string(kinds[k]) + "_p95_ratio"] =
            ours[k].Percentile(0.95) / std::max(1e-9, fts5[k].Percentile(0.95));
    }
}
BENCHMARK(BM_SearchChartKindsVersusFts5)->Unit(benchmark::kMillisecond)->Iterations(3);

// Only the rare kind of query: a chart's number, which few titles hold.
void BM_SearchChartByNumber(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    Latencies ours;
    std::size_t i = 1;
    for (auto _ : state) {
        const auto& query = fixture.queries[i % fixture.queries.size()];
        i += 5;
        ours.Time([&] { benchmark::DoNotOptimize(SearchingFacede::SearchChart(query).Size()); });
    }
    state.counters["p50_us"] = ours.Percentile(0.50);
    state.counters["p95_us"] = ours.Percentile(0.95);
}
BENCHMARK(BM_SearchChartByNumber)->Unit(benchmark::kMicrosecond);

// Only the common kind: each script's common word, held by a quarter of the catalogue, beside
// FTS5 on the same words.
void BM_SearchChartCommonWord(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    const std::vector<std::string> words = {"Aurora", "Ночь", "メロディ", "夜曲"};
    Latencies ours, fts5;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& word = words[i++ % words.size()];
        ours.Time([&] { benchmark::DoNotOptimize(SearchingFacede::SearchChart(word).Size()); });
        fts5.Time([&] { benchmark::DoNotOptimize(fixture.fts5->Search({word})); });
    }
    state.counters["p50_us"] = ours.Percentile(0.50);
    state.counters["p95_us"] = ours.Percentile(0.95);
    state.counters["fts5_p50_us"] = fts5.Percentile(0.50);
    state.counters["fts5_p95_us"] = fts5.Percentile(0.95);
    state.counters["p50_ratio"] = ours.Percentile(0.50) / std::max(1e-9, fts5.Percentile(0.50));
    state.counters["p95_ratio"] = ours.Percentile(0.95) / std::max(1e-9, fts5.Percentile(0.95));
}
BENCHMARK(BM_SearchChartCommonWord)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A pasted wall of text: 10,000 words, a few hundred of them distinct, many repeated, through the
// whole chart search (each distinct text is looked up and counted once).
void BM_SearchChartTenThousandWords(benchmark::State& state) {
    auto& fixture = Fixture::Get();
    std::mt19937 random(29);
    std::string query;
    for (int w = 0; w < 10000; ++w) {
        const auto& title = fixture.titles[std::uniform_int_distribution(0, 299)(random)].title;
        query += w % 3 == 0 ? title.substr(0, title.find(' ')) : title.substr(title.find(' ') + 1);
        query += ' ';
    }
    Latencies ours;
    for (auto _ : state) {
        ours.Time([&] { benchmark::DoNotOptimize(SearchingFacede::SearchChart(query).Size()); });
    }
    state.counters["query_bytes"] = static_cast<double>(query.size());
    state.counters["p50_ms"] = ours.Percentile(0.50) / 1000.0;
    state.counters["p95_ms"] = ours.Percentile(0.95) / 1000.0;
}
BENCHMARK(BM_SearchChartTenThousandWords)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
