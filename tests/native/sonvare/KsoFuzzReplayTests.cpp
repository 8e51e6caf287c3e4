// Replays the KSO and audio fuzz corpus, and seeded mutations of it, through the fuzz target's body.
#include "SonvareTestSupport.h"

#include "fuzz/kso/KsoFuzzBody.h"
#include "tests/support/FuzzReplay.h"

namespace SonvareTest {
namespace {

TEST(KsoFuzzReplay, CorpusAndMutationsDecodeOrFailCleanly) {
    auto seeds = TestSupport::CorpusSeeds(KSO_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 4u) << "no corpus in " << KSO_FUZZ_CORPUS_DIR;
    // Songs of the compressed codecs, made here rather than kept as files.
    seeds.push_back(Kso(*Ramp(48000, 1, 2000), KsoCodec::Flac));
    seeds.push_back(Kso(*Tone(48000, 2, 4000, 440), KsoCodec::OggOpus, 1000, 1000));
    seeds.push_back(Sonvare::Native::EncodeAudio(*Tone(44100, 1, 3000, 300), KsoCodec::OggVorbis));
    const auto before = SampleMemory();
    TestSupport::ReplayWithMutations(seeds, 60, &KsoFuzz::Run);
    EXPECT_EQ(SampleMemory(), before);
}

} // namespace
} // namespace SonvareTest
