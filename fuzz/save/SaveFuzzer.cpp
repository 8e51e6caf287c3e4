// libFuzzer target over the save document's reader and writer.
#include "fuzz/save/SaveFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!SaveFuzz::Run(data, size))
        std::abort();
    return 0;
}
