// Cost of a frame's HUD numbers through the pooled buffers, against building strings.
#include "src/Format/NumberFormatBufferUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Format::NumberFormatBufferUtils;

// Ten numbers of a frame (combo, score, hit points...) and the tick that recycles them.
void BM_PooledFrameNumbers(benchmark::State& state) {
    std::int64_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(NumberFormatBufferUtils::ToString0GCTemp(n + i * 997).data());
        NumberFormatBufferUtils::Tick();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_PooledFrameNumbers);

void BM_StdToStringFrameNumbers(benchmark::State& state) {
    std::int64_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            std::string text = std::to_string(n + i * 997);
            benchmark::DoNotOptimize(text.data());
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_StdToStringFrameNumbers);

} // namespace
