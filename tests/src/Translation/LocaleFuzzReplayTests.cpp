// Replays the translation file fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "fuzz/locale/LocaleFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleFuzzReplay, CorpusAndMutationsAreRefusedOrGiveTemplatesOfTheirText) {
    const auto seeds = TestSupport::CorpusSeeds(LOCALE_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << LOCALE_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(LocaleFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
