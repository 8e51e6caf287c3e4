// The fuzzer's seeds, the test charts and a few hundred mutations of them through the parser's rules.
#include "fuzz/beatmap/ChartInvariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using Input = std::vector<uint8_t>;

// Replays the fuzz corpus, two test charts and 400 mutated inputs through ChartInvariants, which
// reports broken rules and how many lines were parsed. Seeds puts the named inputs in a fixed
// order, Mutate changes copies of them, and the two tests run the plain and the mutated ones. In
// the chart inputs built here, the first byte is a mode and the rest the chart, so Mutate leaves
// that byte alone. A fixed random seed makes every run try the same mutations.
Input ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The seeds as the fuzzer reads them, and every test chart plain and packed.
std::vector<std::pair<std::string, Input>> Seeds() {
    std::vector<std::pair<std::string, Input>> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_FUZZ_CORPUS_DIR)) {
        seeds.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
    }
    for (const char* chart : {"tempo-changes.csv", "storyboard.json"}) {
        const Input bytes = ReadFile(std::filesystem::path(ORVANE_CHART_FIXTURE_DIR) / chart);
        // The mode goes in front of the chart's bytes: 0 for plain, 2 for packed.
        for (uint8_t mode : {0, 2}) {
            Input input{mode};
            input.insert(input.end(), bytes.begin(), bytes.end());
            seeds.emplace_back(std::string(chart) + (mode == 0 ? " plain" : " packed"), input);
        }
    }
    // A folder is listed in no particular order; sorting makes mutation number i start from the
    // same seed on every machine.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// One small random change of the kinds that reach the parser's edges: bytes that mean something
// to a chart, cut or repeated spans, a shorter input.
Input Mutate(Input input, std::mt19937& random) {
    static const uint8_t kMeaningful[] = {',', '\t', '"', '\\', '\n', '\r', '{',  '}',  '[', ']', '-', '0',
                                          '9', '$',  ':', 'e',  '.',  0,    0xff, 0xc3, 'u', 'T', 'n'};
    // Gives an index from 0 to size - 1, and 0 for a size of 0, where the remainder would be
    // undefined.
    const auto at = [&](size_t size) { return size == 0 ? size_t{0} : static_cast<size_t>(random() % size); };
    // Makes one to three edits, but stops once only the mode byte is left.
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && input.size() > 1; --edits) {
        // From 1 to the last index, so the mode byte is never hit.
        const size_t where = 1 + at(input.size() - 1);
        switch (random() % 6) {
        case 0:
            input[where] = kMeaningful[random() % sizeof kMeaningful];
            break;
        case 1:
            input[where] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 2:
            // Cuts 1 to 16 bytes, held to the end: in 10 bytes, a cut of 6 from index 8 takes only
            // the last two.
            input.erase(input.begin() + static_cast<long>(where),
                        input.begin() + static_cast<long>(std::min(input.size(), where + 1 + at(16))));
            break;
        case 3: {
            const size_t length = std::min(input.size() - where, 1 + at(32));
            // Copied out first, because a vector cannot insert a range of its own elements.
            const Input span(input.begin() + static_cast<long>(where),
                             input.begin() + static_cast<long>(where + length));
            input.insert(input.begin() + static_cast<long>(1 + at(input.size() - 1)), span.begin(),
                         span.end());
            break;
        }
        case 4:
            // Keeps the bytes before where, which is at least 1, so the mode byte stays.
            input.resize(where);
            break;
        default:
            input.insert(input.begin() + static_cast<long>(where),
                         kMeaningful[random() % sizeof kMeaningful]);
        }
    }
    return input;
}

class ChartParserReplay : public ::testing::Test {
protected:
    void SetUp() override { ChartInvariants::Register(); }
};

TEST_F(ChartParserReplay, SeedsParseAndKeepEveryRule) {
    for (const auto& [name, input] : Seeds()) {
        const auto tally = ChartInvariants::RunInput(input.data(), input.size());
        EXPECT_TRUE(tally.violations.empty()) << name << ": " << tally.violations.front();
        EXPECT_GT(tally.lines, 0) << name << " no longer parses, so it seeds nothing";
    }
}

TEST_F(ChartParserReplay, MutationsKeepEveryRule) {
    const auto seeds = Seeds();
    // The generator's sequence is fixed by the standard, and Mutate takes plain remainders instead
    // of library distributions, so a failing mutation number can be run again anywhere.
    std::mt19937 random(20240301);
    for (int i = 0; i < 400; ++i) {
        // Goes round the seeds in turn, so each gets nearly the same number of mutations.
        const auto& [name, seed] = seeds[static_cast<size_t>(i) % seeds.size()];
        const Input input = Mutate(seed, random);
        const auto tally = ChartInvariants::RunInput(input.data(), input.size());
        // Stops at the first broken rule and prints the chart without its mode byte.
        ASSERT_TRUE(tally.violations.empty())
            << "mutation " << i << " of " << name << ": " << tally.violations.front() << "\n"
            << std::string(input.begin() + 1, input.end());
    }
}

} // namespace
