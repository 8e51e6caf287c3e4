// libFuzzer target over libCorvik's channel frame reading.
#include "fuzz/ipc/IpcFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IpcFuzz::Run(data, size);
    return 0;
}
