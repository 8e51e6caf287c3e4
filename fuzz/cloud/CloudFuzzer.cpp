// libFuzzer target over the online service's JSON answers.
#include "fuzz/cloud/CloudFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!CloudFuzz::Run(data, size))
        std::abort();
    return 0;
}
