// The search service's scoring against the plain way of the rules — every index searched through
// its IndexService, each chart's matched tokens ordered for phrases, scores summed per chart and
// sorted — over random queries on a generated catalogue with its index database; and the
// transliterator's identity on ASCII letters and digits, which the processor relies on to skip it.
#include "SearchingTestSupport.h"

#include "src/Corvik/Unicode/TextServices.h"
#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/Searching/Indexing/ChartIndexWriter.h"
#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"
#include "src/Searching/Util/ChartDocuments.h"
#include "tests/support/ChartCatalogueSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace SearchingTest {
namespace {

using Findrel::Tokenizer::TokenModel;
using General::Catalogue::BeatmapUtils;
using Searching::SearchAggregate;
using Searching::SongsSearchingService;

// A chart's phrase bonus in one index, straight from the rule: matches ordered by start (stable),
// runs of tokens whose gap to the run is below 2, short tokens breaking runs.
double PlainPhraseSum(const Searching::IndexDescription& index, std::vector<TokenModel> tokens) {
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const TokenModel& a, const TokenModel& b) { return a.StartPosition < b.StartPosition; });
    double sum = 0;
    std::vector<TokenModel> run;
    const auto close = [&] {
        if (run.size() > 1) {
            sum += index.PhraseBoosts(run);
        }
        run.clear();
    };
    for (const auto& token : tokens) {
        if (Findrel::Tokenizer::Utf16::FromUtf8(token.Value).size() <= 2) {
            close();
            continue;
        }
        if (!run.empty() && token.StartPosition - run.back().EndPosition >= 2) {
            close();
        }
        run.push_back(token);
    }
    close();
    return sum;
}

std::vector<SearchAggregate> PlainSearch(const SongsSearchingService& service, const std::string& query) {
    const auto context = service.MakeContext(query);
    std::vector<SearchAggregate> aggregates;
    std::map<std::string, std::size_t> byChart;
    for (const auto& [name, index] : service.Indexes()) {
        for (const auto& result : index.Search(context)) {
            const double phrase = index.PhraseBoosts ? PlainPhraseSum(index, result.MatchedTokens.ToVector()) : 0;
            const double score = phrase + index.Boosts * static_cast<double>(result.MatchedTokens.size());
            const auto [it, added] = byChart.try_emplace(result.DocumentId, aggregates.size());
            if (added) {
                aggregates.push_back(SearchAggregate{result.DocumentId, score});
            } else {
                aggregates[it->second].Scores += score;
            }
        }
    }
    std::sort(aggregates.begin(), aggregates.end(), [](const SearchAggregate& a, const SearchAggregate& b) {
        return a.Scores != b.Scores ? a.Scores > b.Scores : a.DocumentID < b.DocumentID;
    });
    return aggregates;
}

// Words of every kind the titles hold, cut, cased and mixed at random.
std::string RandomQuery(std::mt19937& random, int charts) {
    static const std::vector<std::string> words = {
        "Aurora", "aurora", "AURORA", "Ночь", "ночь", "メロディ", "夜曲", "Noch", "Melody", "Yequ",
        "Zephyrine", "Quasar", "Orvane", "Generator", "Gen", "Art", "Charter", "aur", "ror", "ноч",
        "メロ", "夜", "曲", "a", "ab", "(", "-", "Orvane Generator", "Gen Charter", "ゼ", "café"};
    const auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    std::string query;
    const int parts = 1 + pick(4);
    for (int p = 0; p < parts; ++p) {
        if (!query.empty()) {
            query += pick(5) == 0 ? "-" : " ";
        }
        switch (pick(3)) {
        case 0:
            query += fmt::format("{:04}", pick(charts));
            break;
        case 1:
            query += fmt::format("{:03}", pick(1000)).substr(0, 1 + pick(3));
            break;
        default:
            query += words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))];
            break;
        }
    }
    return query;
}

TEST(ScoringEquivalenceTest, RandomQueriesScoreAsThePlainRulesOverAGeneratedCatalogue) {
    constexpr int Charts = 1200;
    UseBuildContentInEnglish();
    BeatmapUtils::Initialize({TestSupport::GeneratedCatalogue::All(Charts, 600)});
    TestSupport::TempFolder folder("searching-equivalence");
    const std::string database = folder / "index.db";
    Searching::ChartIndexWriter::Write(Searching::ChartDocuments::FromCatalogue(), database);
    const SongsSearchingService service(database, "en");
    ASSERT_TRUE(service.HasDatabase());
    std::mt19937 random(2026);
    std::size_t found = 0;
    for (int q = 0; q < 150; ++q) {
        const std::string query = RandomQuery(random, Charts);
        const auto expected = PlainSearch(service, query);
        // The first search reads the repositories, the second what it remembered.
        for (int pass = 0; pass < 2; ++pass) {
            const auto result = service.Search(query);
            ASSERT_EQ(result.size(), expected.size()) << query << " pass " << pass;
            for (std::size_t k = 0; k < result.size(); ++k) {
                ASSERT_EQ(result[k], expected[k]) << query << " pass " << pass << " entry " << k;
            }
        }
        found += expected.size();
    }
    // The queries reach many charts, not only a few.
    EXPECT_GT(found, 150u * 50u);
    BeatmapUtils::Reset();
}

TEST(ScoringEquivalenceTest, AsciiLettersAndDigitsAreTheirOwnTransliteration) {
    const Corvik::Unicode::Transliterator transform(Searching::IcuTransliteratorTokenProcessor::TransformId,
                                                    Corvik::Unicode::UTransDirection::UTRANS_FORWARD);
    const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> texts = {"aurora", "0042", "zephyrine", "Quasar2", "x1y2z3", "noch"};
    for (const char a : alphabet) {
        texts.emplace_back(1, a);
        for (const char b : alphabet) {
            texts.push_back({a, b});
        }
    }
    std::string changed;
    for (const auto& text : texts) {
        if (transform.Transliterate(text) != text) {
            changed += "[" + text + "]";
        }
    }
    EXPECT_EQ(changed, "");
    // Punctuation is not: the processor must ask the transform about it.
    EXPECT_EQ(transform.Transliterate("!a"), "! a");
    const Searching::IcuTransliteratorTokenProcessor processor;
    EXPECT_EQ(processor.Process({"a.b", "!a", "0042"}),
              (std::vector<std::string>{"a.b", transform.Transliterate("a.b"), "!a", "! a", "0042"}));
}

} // namespace
} // namespace SearchingTest
