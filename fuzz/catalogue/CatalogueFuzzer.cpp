// libFuzzer target over the chapter data reader and the unlock groups it holds.
#include "fuzz/catalogue/CatalogueFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!CatalogueFuzz::Run(data, size))
        std::abort();
    return 0;
}
