#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DateTime.h"

namespace pimvesk {

enum TDayKind : uint8_t { dkOvulation = 0, dkPeriod = 1, dkDanger = 2, dkNormal = 3 };

// The cycle numbers that classify days.
struct CycleOptions {
    int32_t OvulationDay = 14;  // day number of ovulation, 1 = the start day
    int32_t PeriodDays = 6;     // period days at the start of a cycle
};

// -1 when a is earlier, 1 when later, 0 when equal or unordered.
int32_t CompareDates(TDateTime a, TDateTime b);

void SortDates(std::vector<TDateTime>& dates);

// Whole part of the mean gap between consecutive starts; 28 for fewer than two.
// Sorts the list.
int32_t CalcAverage(std::vector<TDateTime>& periods);

// Projected start number k: the last recorded start plus k * averageDays days.
TDateTime ProjectedStart(TDateTime lastStart, int32_t averageDays, int32_t k);

// The first projected start on or after `today`: the last recorded start plus
// k times the average, for the smallest k >= 0 that reaches today. None
// without a start, or with an average of 0 or less. `sortedStarts` ascends.
std::optional<TDateTime> NextStartOnOrAfter(const std::vector<TDateTime>& sortedStarts,
                                            int32_t averageDays, TDateTime today);

// The day of her cycle on `today`: day 1 is the last recorded start. None
// without a start, and before the last start. `sortedStarts` ascends.
std::optional<int64_t> CycleDayOn(const std::vector<TDateTime>& sortedStarts, TDateTime today);

TDayKind KindOfDay(int32_t index, int32_t length, const CycleOptions& options);

// The kind of a calendar day; `periods` must be sorted.
TDayKind KindOfDate(TDateTime date, const std::vector<TDateTime>& periods, int32_t averageDays,
                    const CycleOptions& options);

// Whether a day belongs to a projected cycle rather than a recorded one: it
// lies on or after the first projected start (the last recorded start plus
// the average). Never with an average of 0 or less, which projects nothing
// ahead. `periods` must be sorted.
bool IsProjectedDate(TDateTime date, const std::vector<TDateTime>& periods, int32_t averageDays);

}  // namespace pimvesk
