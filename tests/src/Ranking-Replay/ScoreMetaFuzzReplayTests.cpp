// Replays the replay score record fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/scoremeta/ScoreMetaFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreMetaFuzzReplay, CorpusAndMutationsAreRefusedOrSurviveTheirOwnWriter) {
    const auto seeds = TestSupport::CorpusSeeds(SCOREMETA_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << SCOREMETA_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(ScoreMetaFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
