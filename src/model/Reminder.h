#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DateTime.h"

namespace pimvesk {

// The first projected start on or after `today`: the last recorded start plus
// k times the average, for the smallest k >= 0 that reaches today. None
// without a start, or with an average of 0 or less. `sortedStarts` ascends.
std::optional<TDateTime> NextStartOnOrAfter(const std::vector<TDateTime>& sortedStarts,
                                            int32_t averageDays, TDateTime today);

// When her next period is due: the projected start on or after today and how
// many days away it is.
struct DueStart {
    TDateTime start = 0;
    int32_t daysLeft = 0;  // 0 when it is today
};

// The next start when it is at most `daysBefore` days away, else none.
std::optional<DueStart> StartDueWithin(const std::vector<TDateTime>& sortedStarts,
                                       int32_t averageDays, TDateTime today, int32_t daysBefore);

}  // namespace pimvesk
