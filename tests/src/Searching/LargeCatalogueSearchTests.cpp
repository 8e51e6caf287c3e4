// Search results over a generated catalogue of 10,000 charts with Latin, Cyrillic, Japanese and
// Chinese titles, its index database built by the chart-index tool and read back through the
// Corvik repository.
#include "SearchingTestSupport.h"

#include "src/Searching/Util/ChartDocuments.h"
#include "tests/support/ChartCatalogueSupport.h"
#include "tools/chart-index/ChartIndexTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace SearchingTest {
namespace {

using General::Catalogue::BeatmapUtils;
using Searching::SearchingFacede;

constexpr int Charts = 10000;
constexpr int Marker = 5000; // a Latin chart with a title of its own

std::string ChartId(int i) {
    return TestSupport::GeneratedCatalogue::ChartId(i);
}

class LargeCatalogueSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseBuildContentInEnglish();
        BeatmapUtils::Initialize({TestSupport::GeneratedCatalogue::All(Charts, Marker)});
        folder_ = new TestSupport::TempFolder("searching-large");
        const std::string documents = *folder_ / "documents.json";
        TestSupport::WriteFile(documents, nlohmann::json(Searching::ChartDocuments::FromCatalogue()).dump());
        std::ostringstream out, err;
        ASSERT_EQ(ChartIndexTool::Main({"build", documents, *folder_ / "index.db"}, out, err), 0)
            << err.str();
    }
    static void TearDownTestSuite() {
        SearchingFacede::ResetService();
        BeatmapUtils::Reset();
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { UseService(*folder_ / "index.db"); }

    static inline TestSupport::TempFolder* folder_ = nullptr;
};

// Every chart i with keep(i), each with the score, in id order (which is also catalogue order).
Entries Where(const std::function<bool(int)>& keep, double score) {
    Entries out;
    for (int i = 0; i < Charts; ++i) {
        if (keep(i)) {
            out.emplace_back(ChartId(i), score);
        }
    }
    return out;
}

// Scores by hand, per index: a common word of 3+ characters found once in the title gives 20
// (words) + 3 per trigram + 60 (two segment lookups x 20 and the phrase of the two) in the
// database, and 10 per word, 10 per segment lookup and 2 per trigram in the in-memory title
// "<title> (<Latin title>)"; a Latin title holding the word too adds its trigrams and segments.
TEST_F(LargeCatalogueSearchTest, QueriesOverTenThousandChartsGiveTheHandComputedResults) {
    EXPECT_TRUE(SearchingFacede::SearchingService().HasDatabase());
    const auto latin = [](int i) { return i % 4 == 0 && i != Marker; };
    const struct {
        const char* query;
        Entries expected;
    } cases[] = {
        // Title 20 + 4 x 3 + 60 and Latin title (no word index) 4 x 3 + 60; in memory 2 x 10 +
        // 4 x 10 + 8 x 2.
        {"aurora", Where(latin, 20 + 12 + 60 + 12 + 60 + 20 + 40 + 16)},
        // Cyrillic title only: 20 + 2 x 3 + 60; in memory 10 + 2 x 10 + 2 x 2.
        {"ночь", Where([](int i) { return i % 4 == 1; }, 20 + 6 + 60 + 10 + 20 + 4)},
        {"НОЧЬ", Where([](int i) { return i % 4 == 1; }, 20 + 6 + 60 + 10 + 20 + 4)},
        // Katakana: the same shape (its romanised form "merodi" is in no title).
        {"メロディ", Where([](int i) { return i % 4 == 2; }, 20 + 6 + 60 + 10 + 20 + 4)},
        // Two Han characters: one short token instead of trigrams (3 and 2), and too short to
        // make a phrase (40, not 60).
        {"夜曲", Where([](int i) { return i % 4 == 3; }, 20 + 3 + 40 + 10 + 20 + 2)},
        // The one marker: 20 + 7 x 3 + 60, then 7 x 3 + 60, then 20 + 40 + 14 x 2.
        {"zephyrine", {{ChartId(Marker), 270}}},
        {"aurora star>=14", Where([&](int i) { return latin(i) && i % 30 >= 26; }, 240)},
        {"star>=14", Where([](int i) { return i % 30 >= 26; }, 1)},
        {"star=1.5", Where([](int i) { return i % 30 == 1; }, 1)},
        {"songid=song-00042", {{ChartId(42), 1}}},
        {"ночь chartid=gen-00041", {{ChartId(41), 120}}},
    };
    for (const auto& c : cases) {
        const auto result = SearchingFacede::SearchChart(c.query);
        EXPECT_EQ(result.Size(), c.expected.size()) << c.query;
        for (std::size_t k = 0; k < std::min(result.Size(), c.expected.size()); ++k) {
            if (result.Entries()[k] != c.expected[k]) {
                ADD_FAILURE() << c.query << ": entry " << k << " is " << result.Entries()[k].first << " "
                              << result.Entries()[k].second << ", expected " << c.expected[k].first << " "
                              << c.expected[k].second;
                break;
            }
        }
    }
    EXPECT_EQ(SearchingFacede::SearchChart("star>=14").Size(), 1332u);
}

} // namespace
} // namespace SearchingTest
