// Cost of one chart easing evaluation through the curve table, per family.
#include "src/Util/EaseUtils.h"

#include <benchmark/benchmark.h>

namespace {

using Util::EaseUtils;

// 1024 progress values across 0..1 for every variant of one family.
void BM_ChartEase(benchmark::State& state) {
    const auto press = static_cast<EaseUtils::EasePress>(state.range(0));
    float sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) {
            const float p = static_cast<float>(i) * (1.0f / 1024.0f);
            for (int type = 0; type < 3; ++type)
                sum += EaseUtils::GetEasedProgress(p, static_cast<EaseUtils::EaseType>(type), press);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 3);
}
BENCHMARK(BM_ChartEase)->DenseRange(0, 15)->ArgName("press");

} // namespace
