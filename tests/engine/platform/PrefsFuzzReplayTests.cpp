// Replays the preferences fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/prefs/PrefsFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefsFuzzReplay, CorpusAndMutationsAreReadAndSavedCleanly) {
    const auto seeds = TestSupport::CorpusSeeds(PREFS_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << PREFS_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 100, &PrefsFuzz::Run);
    std::filesystem::remove_all(PrefsFuzz::Folder());
}

} // namespace
