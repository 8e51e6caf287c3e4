// Replays the deep-link route fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/route/RouteFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(RouteFuzzReplay, CorpusAndMutationsKeepTheMatchersPromises) {
    const auto seeds = TestSupport::CorpusSeeds(ROUTE_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << ROUTE_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(RouteFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
