// libFuzzer target over the score record written beside a replay.
#include "fuzz/scoremeta/ScoreMetaFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!ScoreMetaFuzz::Run(data, size))
        std::abort();
    return 0;
}
