// The ordering of scored charts: best score first, chart id order among equal scores, the same
// for few distinct scores (counted into groups) and for many (sorted), against a plain stable sort.
#include "src/Searching/Indexing/ChartSlots.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace SearchingTest {
namespace {

TEST(ChartSlotsTest, SortedMatchesAPlainStableSortForFewAndManyDistinctScores) {
    struct Case {
        const char* name;
        int distinct;
        std::size_t charts;
    };
    const Case cases[] = {
        {"one score", 1, 300},  {"few scores", 7, 1500},       {"the most counted", 64, 2000},
        {"one past", 65, 2000}, {"many scores", 100000, 1200}, {"a single chart", 3, 1},
    };
    std::mt19937 random(23);
    for (const auto& c : cases) {
        // Ids numbered out of id order, so that slot order and id order differ.
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < c.charts; ++i) {
            ids.push_back(fmt::format("chart.{:05}", (i * 7919) % 100003));
        }
        Searching::ChartSlots slots(ids);
        std::vector<std::uint32_t> all(ids.size());
        std::iota(all.begin(), all.end(), 0u);
        std::shuffle(all.begin(), all.end(), random);
        all.resize(all.size() * 3 / 4 + 1);
        std::vector<std::pair<std::uint32_t, double>> scored;
        for (const std::uint32_t slot : all) {
            const int value = std::uniform_int_distribution(0, c.distinct - 1)(random);
            // Zero comes as -0 too, which must sort with +0.
            const double score = value == 0 ? (slot % 2 == 0 ? 0.0 : -0.0) : value * 1.5 - 20;
            scored.emplace_back(slot, score);
        }
        std::vector<std::pair<std::string, double>> expected;
        for (const auto& [slot, score] : scored) {
            expected.emplace_back(ids[slot], score);
        }
        // Id order, then best score first keeping id order among equals.
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        EXPECT_EQ(slots.Sorted(scored), expected) << c.name;
    }
}

} // namespace
} // namespace SearchingTest
