// Replays the catalogue fuzz corpus and seeded mutations of it through the fuzz target's body:
// anything but the readers' own refusals escaping the reader is a finding.
#include "fuzz/catalogue/CatalogueFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(CatalogueFuzzReplay, CorpusAndMutationsAreReadOrRefusedByTheReader) {
    const auto seeds = TestSupport::CorpusSeeds(CATALOGUE_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u) << "no corpus in " << CATALOGUE_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(CatalogueFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
