// libFuzzer target over libCorvik's Veximg container reader and decoder.
#include "fuzz/veximg/VeximgFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VeximgFuzz::Run(data, size);
    return 0;
}
