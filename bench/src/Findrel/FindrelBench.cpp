// Hot paths of the search: indexing 10,000 chart documents, and query latency (p50/p95) against SQLite FTS5.
#include "bench/src/Findrel/Fts5TitleIndex.h"
#include "src/Findrel/Indexing/IndexBuilder.h"
#include "src/Findrel/Indexing/IndexService.h"
#include "src/Findrel/Storage/CorvikRepository.h"
#include "src/Findrel/Storage/InMemoryRepository.h"
#include "src/Findrel/Tokenizer/BasicTokenizer.h"
#include "src/Findrel/Tokenizer/IcuTokenizer.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Findrel::Indexing;
using namespace Findrel::Storage;
using namespace Findrel::Tokenizer;

// Query generation draws title positions from 0 to kDocuments - 1, so Documents() must hold
// exactly this many entries.
constexpr int kDocuments = 10000;
constexpr int kQueries = 500;

// A temporary folder, removed when dropped.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "findrel-bench-XXXXXX").string();
        // mkdtemp fills in the X characters inside pattern's own buffer and returns a pointer to
        // it, so the name has to be copied into path before pattern goes out of scope.
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Words of several scripts built from syllables, so that titles share words as real ones do.
std::vector<std::string> Vocabulary() {
    // The syllables are UTF-8 strings, not characters: a kana entry takes three or more bytes.
    // Word lengths below are therefore counted in syllables, never in bytes.
    static const std::vector<std::string> latin = {"ka", "ri", "to",   "mo",  "ne",  "su", "la",
                                                   "vi", "de", "ster", "an",  "or",  "el", "night",
                                                   "ru", "fa", "lo",   "shi", "zen", "ma"};
    static const std::vector<std::string> kana = {"カ", "リ", "ト",   "モ", "ネ",
                                                  "ス", "ラ", "ヴィ", "デ", "ン"};
    static const std::vector<std::string> cyrillic = {"ка", "ри", "то", "мо", "не",
                                                      "су", "ла", "ви", "де", "ен"};
    static const std::vector<std::string> han = {"夜", "星", "花", "雨", "空", "海", "光", "風", "夢", "月"};
    // A fixed seed gives the same words on each run, so timings from different runs work on the
    // same data. The distributions are left to the standard library, so another implementation may
    // draw other words from the same seed.
    std::mt19937 random(7);
    std::vector<std::string> words;
    // Appends count words, each of minimum to maximum syllables, both ends included. Repeats are
    // kept: han words have one or two syllables out of ten, so some of the 100 may well be equal,
    // and such a word then holds several ranks.
    auto build = [&](const std::vector<std::string>& syllables, int count, int minimum, int maximum) {
        for (int i = 0; i < count; ++i) {
            const int length = std::uniform_int_distribution(minimum, maximum)(random);
            std::string word;
            for (int s = 0; s < length; ++s) {
                word +=
                    syllables[std::uniform_int_distribution<std::size_t>(0, syllables.size() - 1)(random)];
            }
            words.push_back(word);
        }
    };
    // The order of these calls sets how common each script is, because a word's position becomes
    // its rank: positions 0 to 2399 are Latin, then 300 kana, 200 Cyrillic and 100 han, 3000 in
    // all. Moving a call changes the titles and what the queries match.
    build(latin, 2400, 2, 4);
    build(kana, 300, 2, 4);
    build(cyrillic, 200, 2, 4);
    build(han, 100, 1, 2);
    return words;
}

// Word ranks with a Zipf spread (exponent 0.8): the most common word is in about one title in
// eight, as "the" or "no" are in a real catalogue, most words in a handful.
class ZipfRanks {
public:
    explicit ZipfRanks(std::size_t n) {
        double sum = 0;
        for (std::size_t k = 1; k <= n; ++k) {
            // Each entry holds the running total of the weights, so the list rises strictly and
            // can be binary searched. The first weights are 1, 0.574 and 0.415, stored as 1, 1.574
            // and 1.989.
            sum += std::pow(static_cast<double>(k), -0.8);
            cumulative_.push_back(sum);
        }
    }
    // Returns a zero-based rank below n, usable directly as an index into the words. It needs n of
    // at least 1, since back() has no meaning on an empty list.
    std::size_t operator()(std::mt19937& random) const {
        const double u = std::uniform_real_distribution(0.0, cumulative_.back())(random);
        // Picks the first running total that is not below u. With totals 1, 1.574 and 1.989, u =
        // 0.6 gives rank 0 and u = 1.2 gives rank 1, so a rank is hit in proportion to its own
        // weight.
        return static_cast<std::size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), u) -
                                        cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

using Document = BenchSupport::TitleDocument;

const std::vector<Document>& Documents() {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid and the indexes and the queries all work from the same titles.
    static const std::vector<Document> documents = [] {
        const auto words = Vocabulary();
        const ZipfRanks rank(words.size());
        std::mt19937 random(11);
        std::vector<Document> out;
        for (int i = 0; i < kDocuments; ++i) {
            const int length = std::uniform_int_distribution(1, 5)(random);
            std::string title;
            for (int w = 0; w < length; ++w) {
                std::string word = words[rank(random)];
                // Only the first word of a title gets a capital, and only if it starts with an
                // ASCII letter. The first byte of a kana, Cyrillic or han word lies outside a to
                // z, so its UTF-8 sequence is left whole.
                if (w == 0 && word[0] >= 'a' && word[0] <= 'z') {
                    word[0] = static_cast<char>(word[0] - 'a' + 'A');
                }
                title += (w > 0 ? " " : "") + word;
            }
            // The number in the id is the document's position, such as chart.42.hard, which keeps
            // ids unique across the list.
            out.push_back({"chart." + std::to_string(i) + ".hard", title});
        }
        return out;
    }();
    return documents;
}

// Queries as players type them looking for a song: one to three consecutive words of a title.
const std::vector<std::string>& Queries() {
    static const std::vector<std::string> queries = [] {
        std::mt19937 random(13);
        std::vector<std::string> out;
        for (int i = 0; i < kQueries; ++i) {
            const auto& title = Documents()[std::uniform_int_distribution(0, kDocuments - 1)(random)].title;
            std::vector<std::string> words;
            for (std::size_t start = 0; start < title.size();) {
                // The last word has no space after it, so find returns npos and min turns that
                // into the title's end. For "Kari to" the ends are 4 and 7; start then becomes 8,
                // past the size of 7, and the loop stops.
                const std::size_t end = std::min(title.find(' ', start), title.size());
                words.push_back(title.substr(start, end - start));
                start = end + 1;
            }
            const std::size_t first = std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random);
            // The count is cut to the words left from first on. In a five-word title with first =
            // 4, a draw of 3 becomes 1, so the query never runs past the title and is never empty.
            const std::size_t count =
                std::min(words.size() - first, std::uniform_int_distribution<std::size_t>(1, 3)(random));
            std::string query;
            for (std::size_t w = first; w < first + count; ++w) {
                query += (w > first ? " " : "") + words[w];
            }
            out.push_back(query);
        }
        return out;
    }();
    return queries;
}

std::shared_ptr<const ITokenizer> NameTokenizer() {
    auto tokenizer = std::make_shared<BasicTokenizer>();
    tokenizer->SetDelimiters({"#", "~", "-", "(", ")", "?", ".", "!", ",", "+", "_", "/", " ", "\u3000"});
    return tokenizer;
}

std::shared_ptr<const ITokenizer> Trigrams() {
    auto tokenizer = std::make_shared<NGramTokenizer>();
    tokenizer->SetIncludeShortTokens(true);
    return tokenizer;
}

// The title indexes of the chart search: words, ICU segments and trigrams.
struct TitleIndex {
    const char* name;
    std::shared_ptr<const ITokenizer> tokenizer;
};

// Each call makes new tokenizers. The names are the keys under which the indexes are filled and
// later opened, so "title_delimiter" must stay equal to the name used by the query benchmarks.
std::vector<TitleIndex> TitleIndexes() {
    return {{"title_delimiter", NameTokenizer()},
            {"title_segments", std::make_shared<IcuTokenizer>("en")},
            {"title_ngram3", Trigrams()}};
}

// Queries through the word tokenizer, as the search prepares them.
std::vector<std::vector<std::string>> QueryTokens() {
    // The tokenizer has the same delimiters as the title_delimiter index, so query words are cut
    // just as the titles were. Cutting them here, ahead of the timing, leaves tokenizing out of
    // the query latencies.
    const auto tokenizer = NameTokenizer();
    std::vector<std::vector<std::string>> out;
    for (const auto& query : Queries()) {
        std::vector<std::string> tokens;
        for (const auto& token : tokenizer->Tokenize(query)) {
            tokens.push_back(token.Value);
        }
        out.push_back(std::move(tokens));
    }
    return out;
}

void BM_IndexInMemory(benchmark::State& state) {
    for (auto _ : state) {
        // A new repository per iteration makes each one start from empty indexes; the three title
        // indexes share it.
        auto repository = std::make_shared<InMemoryRepository>();
        for (const auto& index : TitleIndexes()) {
            IndexService service(index.name, index.tokenizer, repository);
            for (const auto& document : Documents()) {
                service.AddDocument(document.id, document.title);
            }
        }
        benchmark::DoNotOptimize(repository);
    }
    // A document counts once here although it goes through three indexes, so the rate is of fully
    // indexed documents.
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_IndexInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BuildDatabase(const std::filesystem::path& path) {
    IndexBuilder builder(path);
    // All indexes are registered with their tokenizers before any document is added, and documents
    // then refer to their index by name alone.
    for (const auto& index : TitleIndexes()) {
        builder.AddIndex(index.name, {index.tokenizer});
    }
    for (const auto& index : TitleIndexes()) {
        for (const auto& document : Documents()) {
            builder.AddDocument(index.name, document.id, document.title);
        }
    }
    builder.Commit();
}

void BM_IndexDatabaseFile(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        BuildDatabase(folder.path / "chart_documents_indexing.db");
    }
    // Read after the loop, when the last build has committed, while folder still exists; file_size
    // throws if there is no file at that path.
    state.counters["file_kib"] =
        static_cast<double>(std::filesystem::file_size(folder.path / "chart_documents_indexing.db")) / 1024;
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_IndexDatabaseFile)->Unit(benchmark::kMillisecond)->Iterations(2);

using BenchSupport::Latencies;

// The shared fixtures of the query benchmarks, built once.
struct QueryFixtures {
    // Declared first so that it is destroyed last: members go in reverse order, so the FTS5 index
    // and the repository are released before their folder is removed.
    Folder folder;
    std::shared_ptr<InMemoryRepository> memory = std::make_shared<InMemoryRepository>();
    std::shared_ptr<CorvikRepository> database;
    std::unique_ptr<BenchSupport::Fts5TitleIndex> fts5;
    std::vector<std::vector<std::string>> tokens = QueryTokens();

    QueryFixtures() {
        IndexService memoryIndex("title_delimiter", NameTokenizer(), memory);
        for (const auto& document : Documents()) {
            memoryIndex.AddDocument(document.id, document.title);
        }
        BuildDatabase(folder.path / "index.db");
        database = std::make_shared<CorvikRepository>((folder.path / "index.db").string());
        fts5 = std::make_unique<BenchSupport::Fts5TitleIndex>(folder.path / "fts5.db", Documents());
    }
    // The first call pays for building everything. Callers make it before their timing loop, so
    // that cost stays out of the measured iterations.
    static QueryFixtures& Get() {
        static QueryFixtures fixtures;
        return fixtures;
    }
};

void ReportLatency(benchmark::State& state, Latencies& latencies, std::size_t found) {
    state.counters["p50_us"] = latencies.Percentile(0.50);
    state.counters["p95_us"] = latencies.Percentile(0.95);
    // Divides by the number of latency samples, so at least one query must have been timed.
    state.counters["found_per_query"] =
        static_cast<double>(found) / static_cast<double>(latencies.micros.size());
}

// Both sides' p50 and p95 and their ratios (ours over FTS5; below 1 is faster).
void ReportPair(benchmark::State& state, Latencies& ours, Latencies& fts5) {
    state.counters["findrel_p50_us"] = ours.Percentile(0.5);
    state.counters["findrel_p95_us"] = ours.Percentile(0.95);
    state.counters["fts5_p50_us"] = fts5.Percentile(0.5);
    state.counters["fts5_p95_us"] = fts5.Percentile(0.95);
    // The floor keeps a zero FTS5 percentile from dividing by zero. Ordinary values are
    // unaffected: 30 us against 40 us gives 0.75.
    state.counters["p50_ratio"] = ours.Percentile(0.5) / std::max(1e-9, fts5.Percentile(0.5));
    state.counters["p95_ratio"] = ours.Percentile(0.95) / std::max(1e-9, fts5.Percentile(0.95));
}

void QueryIndex(benchmark::State& state, const std::shared_ptr<IIndexRepository>& repository) {
    auto& fixtures = QueryFixtures::Get();
    IndexService index("title_delimiter", NameTokenizer(), repository);
    Latencies latencies;
    std::size_t found = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps round, so a run longer than 500 iterations repeats the query list and
        // later passes meet tokens already searched for.
        const auto& query = fixtures.tokens[i++ % fixtures.tokens.size()];
        latencies.Time([&] { found += index.Search(query).size(); });
    }
    ReportLatency(state, latencies, found);
}

void BM_QueryInMemory(benchmark::State& state) {
    QueryIndex(state, QueryFixtures::Get().memory);
}
BENCHMARK(BM_QueryInMemory)->Unit(benchmark::kMicrosecond);

void BM_QueryDatabase(benchmark::State& state) {
    QueryIndex(state, QueryFixtures::Get().database);
}
BENCHMARK(BM_QueryDatabase)->Unit(benchmark::kMicrosecond);

void BM_QueryFts5(benchmark::State& state) {
    auto& fixtures = QueryFixtures::Get();
    Latencies latencies;
    std::size_t found = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& query = fixtures.tokens[i++ % fixtures.tokens.size()];
        // This Search yields the number of matches itself, while the index service returns a
        // collection whose size is taken; both end up in found_per_query.
        latencies.Time([&] { found += fixtures.fts5->Search(query); });
    }
    ReportLatency(state, latencies, found);
}
BENCHMARK(BM_QueryFts5)->Unit(benchmark::kMicrosecond);

// The same query list through the index database and FTS5 in one run: their p95 side by side.
void BM_QueryDatabaseVersusFts5(benchmark::State& state) {
    auto& fixtures = QueryFixtures::Get();
    IndexService index("title_delimiter", NameTokenizer(), fixtures.database);
    Latencies ours, fts5;
    for (auto _ : state) {
        // An iteration is a pass over the whole list through both engines, so the reported time
        // covers 1000 searches, while the percentiles are per query. Five iterations give 2500
        // samples a side. Alternating query by query exposes both engines to the same changes in
        // machine load.
        for (const auto& query : fixtures.tokens) {
            ours.Time([&] { benchmark::DoNotOptimize(index.Search(query)); });
            fts5.Time([&] { benchmark::DoNotOptimize(fixtures.fts5->Search(query)); });
        }
    }
    ReportPair(state, ours, fts5);
}
BENCHMARK(BM_QueryDatabaseVersusFts5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cold path: the same query list, each query of the index database after the repository
// forgot what it had read (so each token is looked up and its postings read from the file),
// alternated with the FTS5 query of the same words.
void BM_QueryDatabaseColdVersusFts5(benchmark::State& state) {
    auto& fixtures = QueryFixtures::Get();
    IndexService index("title_delimiter", NameTokenizer(), fixtures.database);
    Latencies ours, fts5;
    for (auto _ : state) {
        for (const auto& query : fixtures.tokens) {
            // Runs before each query and outside the timed lambda, so its cost counts in the
            // iteration time but not in the percentiles. Calling it once per pass would let later
            // queries reuse what earlier ones had read.
            fixtures.database->Tokens();
            ours.Time([&] { benchmark::DoNotOptimize(index.Search(query)); });
            fts5.Time([&] { benchmark::DoNotOptimize(fixtures.fts5->Search(query)); });
        }
    }
    ReportPair(state, ours, fts5);
}
BENCHMARK(BM_QueryDatabaseColdVersusFts5)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
