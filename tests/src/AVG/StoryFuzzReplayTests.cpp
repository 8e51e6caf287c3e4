// Replays the story parser's and the dialogue markup's fuzz corpora and seeded mutations of them
// through the fuzz targets' bodies: anything but the parsers' own refusals is a finding.
#include "fuzz/markup/MarkupFuzzBody.h"
#include "fuzz/story/StoryFuzzBody.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

TEST(StoryFuzzReplay, ScriptsAreParsedOrRefusedByTheParser) {
    const auto seeds = TestSupport::CorpusSeeds(STORY_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u) << "no corpus in " << STORY_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(StoryFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

TEST(MarkupFuzzReplay, LinesAreFlattenedOrRefusedByTheReader) {
    const auto seeds = TestSupport::CorpusSeeds(MARKUP_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 3u) << "no corpus in " << MARKUP_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 2000, [](const std::uint8_t* data, std::size_t size) {
        ASSERT_TRUE(MarkupFuzz::Run(data, size)) << std::string(reinterpret_cast<const char*>(data), size);
    });
}

} // namespace
