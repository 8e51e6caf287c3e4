// libFuzzer target over the engine's PNG reader.
#include "fuzz/png/PngFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PngFuzz::Run(data, size);
    return 0;
}
