// libFuzzer target over the dialogue markup.
#include "fuzz/markup/MarkupFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MarkupFuzz::Run(data, size);
    return 0;
}
