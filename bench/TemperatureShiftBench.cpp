// The 統計 page, the sheet and `pimvesk stats` evaluate every cycle's basal
// temperatures: ten years of daily readings (goal: at most 1 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "model/TemperatureShift.h"

namespace pimvesk::bench {
namespace {

// A reading every day for ten years in cycles of 26 to 32 days: a low phase
// that wavers, a rise about two weeks before the next start, a fever now and
// then, and a day forgotten here and there.
struct TenYears {
    std::vector<int32_t> starts;
    BodyDays days;
    int32_t today = 0;
};

TenYears MakeTenYears() {
    TenYears data;
    const int32_t first = 40000;
    const int32_t last = first + 3652;
    uint32_t noise = 12345;
    const auto next = [&noise] {
        noise = noise * 1103515245u + 12345u;
        return static_cast<int32_t>((noise >> 16) % 100);
    };
    for (int32_t start = first, k = 0; start < last; ++k) {
        data.starts.push_back(start);
        const int32_t length = 26 + k % 7;
        for (int32_t d = 0; d < length && start + d < last; ++d) {
            if (next() < 4) {
                continue;  // forgotten
            }
            const bool high = d >= length - 14;
            TemperatureReading reading;
            reading.Hundredths = (high ? 3665 : 3625) + next() % 15 - 7;
            reading.Disturbed = next() < 2 ? Disturbance::kFever : Disturbance::kNone;
            data.days[start + d].Temperature = reading;
        }
        start += length;
    }
    data.today = last;
    return data;
}

void BM_EvaluateTenYearsOfDailyReadings(benchmark::State& run) {
    const TenYears data = MakeTenYears();
    size_t shifts = 0;
    for (auto _ : run) {
        const std::vector<CycleTemperature> cycles =
            EvaluateCycles(data.starts, data.today, data.days);
        const TemperatureSummary summary = SummarizeTemperatures(cycles);
        shifts = summary.CyclesWithShift;
        benchmark::DoNotOptimize(summary);
    }
    run.counters["cycles"] = static_cast<double>(data.starts.size());
    run.counters["readings"] = static_cast<double>(data.days.size());
    run.counters["shifts"] = static_cast<double>(shifts);
}
BENCHMARK(BM_EvaluateTenYearsOfDailyReadings)->Unit(benchmark::kMicrosecond);

// The worst a file could ask for: ten years of readings in one cycle without
// any shift (no start recorded in between, the readings never rising).
void BM_EvaluateTenYearsInOneCycle(benchmark::State& run) {
    BodyDays days;
    for (int32_t d = 0; d < 3652; ++d) {
        days[40000 + d].Temperature =
            TemperatureReading{3620 + (d % 4) * 5, Disturbance::kNone, {}};
    }
    for (auto _ : run) {
        const std::vector<CycleTemperature> cycles = EvaluateCycles({40000}, 43652, days);
        benchmark::DoNotOptimize(cycles);
    }
}
BENCHMARK(BM_EvaluateTenYearsInOneCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pimvesk::bench
