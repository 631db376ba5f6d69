#include "exchange/Periods.h"

#include <algorithm>

namespace pimvesk {

std::vector<IncomingStart> PeriodStarts(std::vector<BleedingDays> days) {
    std::sort(days.begin(), days.end(),
              [](const BleedingDays& a, const BleedingDays& b) { return a.First < b.First; });
    std::vector<IncomingStart> starts;
    int64_t lastOfPeriod = 0;
    for (const BleedingDays& run : days) {
        // One day without bleeding may lie between two days of one period.
        if (starts.empty() || run.First > lastOfPeriod + 2) {
            starts.push_back({run.First, run.Where});
            lastOfPeriod = run.Last;
        } else {
            lastOfPeriod = std::max<int64_t>(lastOfPeriod, run.Last);
        }
    }
    return starts;
}

}  // namespace pimvesk
