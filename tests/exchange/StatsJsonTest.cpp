// pimvesk stats --json is an interface scripts read: its whole text for one
// completed cycle with a shift and the current one without.
#include <gtest/gtest.h>

#include "exchange/StatsJson.h"

namespace pimvesk {
namespace {

// Ten readings from the first start feed EvaluateCycles with day start + 40 as today, so the
// second cycle is still open and has no readings.
TEST(StatsJson, TheDocumentAsScriptsReadIt) {
    BodyDays days;
    const int32_t start = 45717;  // 2025-03-01
    const int32_t temps[] = {3630, 3620, 3640, 3635, 3625, 3630, 3650, 3645, 3645, 3645};
    for (int i = 0; i < 10; ++i) {
        days[start + i].Temperature = TemperatureReading{temps[i], Disturbance::kNone, {}};
    }
    // Two starts 28 days apart make one completed cycle of 28 and the current one, which is why
    // cycle_count is 1.
    const std::vector<int32_t> starts = {start, start + 28};
    const std::vector<CycleTemperature> cycles = EvaluateCycles(starts, start + 40, days);
    CycleStatistics stats;
    stats.Lengths = {28};
    // Tenths of a day: 280 is printed as 28.0 in mean_length and median_length.
    stats.MeanTenths = 280;
    stats.MedianTenths = 280;
    stats.Shortest = 28;
    stats.Longest = 28;
    // With today at start + 40, day 40 - 28 + 1 = 13 of the second cycle.
    stats.CycleDay = 13;
    // start + 2 × 28 is 2025-04-26, and DaysToNext is 56 - 40 = 16.
    stats.NextStart = start + 56;
    stats.DaysToNext = 16;
    // The whole text must match, down to the two-space indent, the key order, nulls for fields the
    // open cycle lacks and the final newline; the shift block comes from EvaluateCycles.
    EXPECT_EQ(StatisticsJson(stats, cycles, SummarizeTemperatures(cycles)), R"({
  "cycles": [
    {
      "start": "2025-03-01",
      "length": 28,
      "temperature": {
        "readings": 10,
        "shift": {
          "first_high": "2025-03-07",
          "complete": "2025-03-10",
          "coverline": 36.4,
          "rule": "exception-1"
        },
        "low_mean": 36.3,
        "high_mean": 36.46,
        "high_days": 22
      }
    },
    {
      "start": "2025-03-29",
      "length": null,
      "temperature": {
        "readings": 0,
        "shift": null,
        "low_mean": null,
        "high_mean": null,
        "high_days": null
      }
    }
  ],
  "cycle_count": 1,
  "mean_length": 28.0,
  "median_length": 28.0,
  "shortest": 28,
  "longest": 28,
  "deviation": null,
  "recent_mean": null,
  "cycle_day": 13,
  "next_start": "2025-04-26",
  "days_to_next": 16,
  "temperature": {
    "cycles_with_readings": 1,
    "cycles_with_shift": 1,
    "high_days_mean": 22.0,
    "difference_mean": 0.16
  }
}
)");
}

}  // namespace
}  // namespace pimvesk
