// libFuzzer target over the save document's upgrade steps.
#include "fuzz/saveupgrade/SaveUpgradeFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!SaveUpgradeFuzz::Run(data, size))
        std::abort();
    return 0;
}
