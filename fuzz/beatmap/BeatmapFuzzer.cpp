// libFuzzer target of the chart parser: any bytes, as a plain chart, as compressed input, or packed first.
#include "fuzz/beatmap/ChartInvariants.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (ChartInvariants::Register(), true);
    (void)registered;
    const ChartInvariants::Tally tally = ChartInvariants::RunInput(data, size);
    if (!tally.violations.empty()) {
        for (const auto& violation : tally.violations) {
            std::fprintf(stderr, "chart parser broke a rule: %s\n", violation.c_str());
        }
        std::abort();
    }
    return 0;
}
