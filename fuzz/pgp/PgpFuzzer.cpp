// libFuzzer target over the OpenPGP key and signature inputs.
#include "fuzz/pgp/PgpFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!PgpFuzz::Run(data, size))
        std::abort();
    return 0;
}
