// Replays the PNG fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/png/PngFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(PngFuzzReplay, CorpusAndMutationsDecodeOrFailCleanly) {
    auto seeds = TestSupport::CorpusSeeds(PNG_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << PNG_FUZZ_CORPUS_DIR;
    seeds.push_back(Engine::PixelImage(7, 3, {1, 2, 3, 4}).EncodePng());
    TestSupport::ReplayWithMutations(seeds, 300, &PngFuzz::Run);
}

} // namespace
