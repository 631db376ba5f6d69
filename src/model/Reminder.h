#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Cycle.h"
#include "platform/DateTime.h"

namespace pimvesk {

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
