// libFuzzer target over libSonvare's KSO reader and audio decoder.
#include "fuzz/kso/KsoFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KsoFuzz::Run(data, size);
    return 0;
}
