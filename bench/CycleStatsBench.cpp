// The statistics page and the sheet compute her figures from every recorded start.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/CycleStats.h"

namespace pimvesk::bench {
namespace {

void BM_CycleStatistics(benchmark::State& run) {
    std::vector<TDateTime> starts;
    TDateTime start = EncodeDate(1950, 1, 1);
    for (int64_t i = 0; i < run.range(0); ++i) {
        starts.push_back(start);
        start += 26 + static_cast<double>(i % 7);  // lengths that vary
    }
    const TDateTime today = starts.back() + 12;
    for (auto _ : run) {
        CycleStatistics stats = ComputeCycleStatistics(starts, 28, today);
        benchmark::DoNotOptimize(stats);
    }
    run.SetItemsProcessed(run.iterations() * run.range(0));
}
BENCHMARK(BM_CycleStatistics)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pimvesk::bench
