/*
 * Classifies calendar days as period, ovulation, danger or normal from the recorded cycle starts,
 * extended by projected starts spaced by the average gap. CalcAverage derives that average.
 * NextStartOnOrAfter, CycleDayOn and IsProjectedDate measure whole days from the last recorded
 * start, clamped to kDayLimit so that their int64 arithmetic stays in range. KindOfDate finds the
 * cycle that holds a date and passes the date's position and the cycle's length to KindOfDay.
 */
#include "model/Cycle.h"

#include <algorithm>
#include <cstdlib>

namespace pimvesk {

namespace {

// The walk of KindOfDate tests at most this many starts of the sequence.
constexpr int32_t kWalkLimit = 1001;

// Whole days kept within +-2^61: a gap between two of them, plus one average,
// stays inside int64 whatever a file claims.
constexpr int64_t kDayLimit = int64_t{1} << 61;

// Taken in 64 bits, so even the most negative int32 has a magnitude before it is wrapped back to
// 32 bits.
int32_t Abs32(int32_t value) {
    return WrapToInt32(std::llabs(int64_t{value}));
}

}  // namespace

int32_t CompareDates(TDateTime a, TDateTime b) {
    if (a < b) {
        return -1;
    }
    if (a > b) {
        return 1;
    }
    return 0;
}

void SortDates(std::vector<TDateTime>& dates) {
    const auto before = [](TDateTime a, TDateTime b) { return CompareDates(a, b) < 0; };
    // Mostly sorted already (loaded from keys in order): one look instead of a sort.
    if (!std::is_sorted(dates.begin(), dates.end(), before)) {
        std::sort(dates.begin(), dates.end(), before);
    }
}

// Sorting first keeps the gaps in date order. The integer division truncates: starts on days 0, 29
// and 57 give gaps of 29 and 28, a sum of 57 and an average of 28.
int32_t CalcAverage(std::vector<TDateTime>& periods) {
    SortDates(periods);
    if (periods.size() < 2) {
        return 28;
    }
    int64_t sum = 0;
    for (size_t i = 1; i < periods.size(); ++i) {
        sum += TruncToInt32(periods[i] - periods[i - 1]);
    }
    return WrapToInt32(sum / static_cast<int64_t>(periods.size() - 1));
}

TDateTime ProjectedStart(TDateTime lastStart, int32_t averageDays, int32_t k) {
    return lastStart + static_cast<double>(WrapToInt32(int64_t{k} * averageDays));
}

std::optional<TDateTime> NextStartOnOrAfter(const std::vector<TDateTime>& sortedStarts,
                                            int32_t averageDays, TDateTime today) {
    if (sortedStarts.empty() || averageDays <= 0) {
        return std::nullopt;
    }
    const int64_t last = std::clamp(WholeDay(sortedStarts.back()), -kDayLimit, kDayLimit);
    const int64_t day = std::clamp(WholeDay(today), -kDayLimit, kDayLimit);
    if (last >= day) {
        return static_cast<TDateTime>(last);
    }
    // Ceiling division finds the smallest number of steps that reaches today. With last 100, today
    // 130 and average 28, it gives (30 + 27) / 28 = 2 steps and day 156, because one step (day
    // 128) falls short.
    const int64_t steps = (day - last + averageDays - 1) / averageDays;  // rounded up, no loop
    return static_cast<TDateTime>(last + steps * averageDays);
}

std::optional<int64_t> CycleDayOn(const std::vector<TDateTime>& sortedStarts, TDateTime today) {
    if (sortedStarts.empty()) {
        return std::nullopt;
    }
    // Kept within +-2^61 as the projection keeps them: no overflow whatever a file claims.
    const int64_t sinceLast = std::clamp(WholeDay(today), -kDayLimit, kDayLimit) -
                              std::clamp(WholeDay(sortedStarts.back()), -kDayLimit, kDayLimit);
    if (sinceLast < 0) {
        return std::nullopt;
    }
    return sinceLast + 1;
}

// index is the 0-based day within the cycle and length is the cycle's gap, so index == length is
// the next start. Ovulation is tested first and wins over the period days. With the defaults,
// indices 0..5 are period, 13 is ovulation and the other indices from 9 to 18 are danger.
TDayKind KindOfDay(int32_t index, int32_t length, const CycleOptions& options) {
    const int64_t ovulation = options.OvulationDay;
    if (index == WrapToInt32(ovulation - 1)) {
        return dkOvulation;
    }
    if (index < options.PeriodDays) {
        return dkPeriod;
    }
    if (index == length) {
        return dkPeriod;
    }
    if (WrapToInt32(ovulation - 6) < index && index < WrapToInt32(ovulation + 5)) {
        return dkDanger;
    }
    return dkNormal;
}

// Walks the recorded starts, then the projected ones, up to the first start on or after the date.
// previous holds the date's offset from the start before that one. Example: with starts on days
// 100 and 128 and the date on day 113, the offsets are 13 and then -15, so the call is
// KindOfDay(13, 28), which gives ovulation by default.
TDayKind KindOfDate(TDateTime date, const std::vector<TDateTime>& periods, int32_t averageDays,
                    const CycleOptions& options) {
    if (periods.empty() || date < periods.front()) {
        return dkNormal;
    }
    const auto recorded = static_cast<int64_t>(periods.size());
    const TDateTime last = periods.back();
    int32_t previous = 0;
    for (int32_t position = 0; position < kWalkLimit; ++position) {
        const TDateTime start = position < recorded
                                    ? periods[static_cast<size_t>(position)]
                                    : last + static_cast<double>(WrapToInt32(
                                                 int64_t{position - recorded + 1} * averageDays));
        const int32_t offset = TruncToInt32(date - start);
        if (offset <= 0) {
            const int32_t length = WrapToInt32(int64_t{Abs32(offset)} + Abs32(previous));
            return KindOfDay(previous, length, options);
        }
        previous = offset;
    }
    // Reached after kWalkLimit starts. This also happens when an average of 0 or less keeps every
    // projected start on the last recorded one.
    return dkNormal;
}

bool IsProjectedDate(TDateTime date, const std::vector<TDateTime>& periods, int32_t averageDays) {
    if (periods.empty() || averageDays <= 0) {
        return false;
    }
    // With the last start on day 100 and an average of 28, day 128 is the first projected day.
    return std::clamp(WholeDay(date), -kDayLimit, kDayLimit) -
               std::clamp(WholeDay(periods.back()), -kDayLimit, kDayLimit) >=
           averageDays;
}

}  // namespace pimvesk
