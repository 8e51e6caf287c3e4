// libFuzzer target over the search query parser.
#include "fuzz/searchquery/SearchQueryFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!SearchQueryFuzz::Run(data, size))
        std::abort();
    return 0;
}
