// Replays the online answer fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/cloud/CloudFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(CloudFuzzReplay, CorpusAndMutationsAreRefusedOrReadConsistently) {
    const auto seeds = TestSupport::CorpusSeeds(CLOUD_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << CLOUD_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(CloudFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
