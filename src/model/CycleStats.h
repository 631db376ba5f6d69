#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Cycle.h"
#include "platform/DateTime.h"

namespace pimvesk {

// How many of the latest cycles the recent mean takes.
constexpr size_t kRecentCycles = 6;

// Her cycle in numbers. Means, the median and the deviation are kept in tenths
// of a day, rounded half up, so that every place shows the same one decimal.
struct CycleStatistics {
    // The completed cycles, oldest first: the gaps between consecutive
    // recorded starts (0 for a start recorded twice).
    std::vector<int32_t> Lengths;

    // From one cycle on.
    std::optional<int64_t> MeanTenths;
    std::optional<int64_t> MedianTenths;
    std::optional<int32_t> Shortest;
    std::optional<int32_t> Longest;
    // The sample standard deviation: from two cycles on.
    std::optional<int64_t> DeviationTenths;
    // The mean of the last kRecentCycles cycles: only when there are that many.
    std::optional<int64_t> RecentMeanTenths;

    // Day 1 is the day of the last recorded start; none before it.
    std::optional<int64_t> CycleDay;
    // The next projected start on or after today, and the days until it.
    std::optional<TDateTime> NextStart;
    std::optional<int64_t> DaysToNext;
};

// The gaps between consecutive starts, oldest first; `sortedStarts` ascending.
std::vector<int32_t> CycleLengths(const std::vector<TDateTime>& sortedStarts);

// Everything above; `sortedStarts` ascending.
CycleStatistics ComputeCycleStatistics(const std::vector<TDateTime>& sortedStarts,
                                       int32_t averageDays, TDateTime today);

}  // namespace pimvesk
