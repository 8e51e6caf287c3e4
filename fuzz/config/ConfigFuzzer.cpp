// libFuzzer target over the config.toml reader and writer.
#include "fuzz/config/ConfigFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!ConfigFuzz::Run(data, size)) {
        std::abort();
    }
    return 0;
}
