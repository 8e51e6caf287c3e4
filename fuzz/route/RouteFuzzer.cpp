// libFuzzer target over the deep-link route matching, query parsing and log redaction.
#include "fuzz/route/RouteFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!RouteFuzz::Run(data, size))
        std::abort();
    return 0;
}
