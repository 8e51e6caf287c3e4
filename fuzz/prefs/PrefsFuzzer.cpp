// libFuzzer target over the preferences file reader.
#include "fuzz/prefs/PrefsFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrefsFuzz::Run(data, size);
    return 0;
}
