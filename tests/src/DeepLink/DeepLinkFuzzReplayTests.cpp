// Replays the deep-link intake fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/deeplink/DeepLinkFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(DeepLinkFuzzReplay, CorpusAndMutationsKeepTheIntakesPromises) {
    const auto seeds = TestSupport::CorpusSeeds(DEEPLINK_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << DEEPLINK_FUZZ_CORPUS_DIR;
    // Fewer mutations than the other replays: each refused IPC command logs an error, and an error
    // takes its stack trace.
    TestSupport::ReplayWithMutations(seeds, 300, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(DeepLinkFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
