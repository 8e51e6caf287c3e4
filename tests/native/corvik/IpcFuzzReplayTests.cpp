// Replays the channel frame fuzz corpus and seeded mutations of it through the fuzz target's body.
#include "tests/native/corvik/TestSupport.h"

#include "fuzz/ipc/IpcFuzzBody.h"
#include "tests/support/FuzzReplay.h"

namespace {

TEST(IpcFuzzReplay, CorpusAndMutationsReadOrFailCleanly) {
    const auto seeds = TestSupport::CorpusSeeds(IPC_FUZZ_CORPUS_DIR);
    ASSERT_GE(seeds.size(), 5u) << "no corpus in " << IPC_FUZZ_CORPUS_DIR;
    TestSupport::ReplayWithMutations(seeds, 300, &IpcFuzz::Run);
}

} // namespace
