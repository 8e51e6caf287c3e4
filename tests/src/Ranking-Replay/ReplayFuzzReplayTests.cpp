// Replays the replay-reader fuzz corpus with seeded mutations: no input may crash a reader, and
// whatever a reader accepts must be consistent.
#include "fuzz/replay/ReplayFuzzBody.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

TEST(ReplayFuzzReplay, SeedsAndMutationsAreReadSafely) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_REPLAY_CORPUS_DIR))
        seeds.push_back(TestSupport::ReadFile(entry.path()));
    // Without this check an empty folder would leave the loops with nothing to do and the test
    // would pass.
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << ORVANE_REPLAY_CORPUS_DIR;
    // The fixed seed makes the sequence of random numbers the same on each run.
    std::mt19937 random(20261228);
    for (const std::string& seed : seeds) {
        // The seed runs unchanged first, so a failure there is not blamed on a mutation.
        ASSERT_TRUE(ReplayFuzz::Run(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()));
        for (int i = 0; i < 3000; ++i) {
            // Each round starts from the seed again; edits add up within a round, one to four of
            // them, but not across rounds.
            std::string bytes = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            // An erase or a cut can leave nothing, and a remainder by a size of zero would be
            // undefined, so editing stops then.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const std::size_t at = random() % bytes.size();
                switch (random() % 5) {
                case 0: bytes[at] = static_cast<char>(random()); break;
                case 1: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
                case 2: bytes.insert(at, 1, static_cast<char>(random())); break;
                // The count may reach past the end; erase stops at the end of the string.
                case 3: bytes.erase(at, 1 + random() % 8); break;
                default: bytes.resize(at); break;
                }
            }
            ASSERT_TRUE(ReplayFuzz::Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
                << "mutation " << i;
        }
    }
}

} // namespace
