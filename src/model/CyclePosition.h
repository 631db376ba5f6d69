#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DateTime.h"

namespace pimvesk {

// Where she stands in her cycle, as the calendar page's line tells it: the day
// of her cycle today and the next projected start, by the same rules as the
// statistics. While a month after today's is shown, the start named is the
// first projected one in that month.
struct CyclePosition {
    bool anyStart = false;
    // Starts are projected: there is a start and the average is above 0.
    bool projects = false;
    std::optional<int64_t> cycleDay;  // day 1 is the last recorded start
    // The start named and the days from today to it; none when nothing is
    // projected, or nothing falls in the later month shown.
    std::optional<TDateTime> nextStart;
    std::optional<int64_t> daysToNext;
    // The month shown lies after today's: nextStart is that month's.
    bool laterMonth = false;
    int64_t shownYear = 0;
    unsigned shownMonth = 0;
};

// `sortedStarts` ascends; `shown` is any day of the month shown.
CyclePosition PositionInCycle(const std::vector<TDateTime>& sortedStarts, int32_t averageDays,
                              TDateTime today, TDateTime shown);

}  // namespace pimvesk
