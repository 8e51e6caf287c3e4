// libFuzzer target over the deep-link intake's readers of outside text.
#include "fuzz/deeplink/DeepLinkFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!DeepLinkFuzz::Run(data, size))
        std::abort();
    return 0;
}
