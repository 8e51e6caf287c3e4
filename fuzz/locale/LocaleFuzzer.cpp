// libFuzzer target over the translation files and their templates.
#include "fuzz/locale/LocaleFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!LocaleFuzz::Run(data, size))
        std::abort();
    return 0;
}
