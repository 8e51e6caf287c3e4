// Replays the OpenPGP fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/pgp/PgpFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(PgpFuzzReplay, CorpusAndMutationsAreRefusedOrReadConsistently) {
    const auto seeds = TestSupport::CorpusSeeds(PGP_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << PGP_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(PgpFuzz::Run(data, size)) << size << " bytes";
    });
}

} // namespace
