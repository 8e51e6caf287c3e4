// Replays the save fuzz corpus and seeded mutations of it through the save upgrade fuzz target's body.
#include "fuzz/saveupgrade/SaveUpgradeFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveUpgradeFuzzReplay, CorpusAndMutationsAreRefusedOrUpgradeToCurrentGrades) {
    const auto seeds = TestSupport::CorpusSeeds(SAVE_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << SAVE_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 1000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(SaveUpgradeFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
