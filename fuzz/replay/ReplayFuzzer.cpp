// libFuzzer target over the replay file (ASAR) reader and the two replay record readers.
#include "fuzz/replay/ReplayFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!ReplayFuzz::Run(data, size)) {
        std::abort();
    }
    return 0;
}
