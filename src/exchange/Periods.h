#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/Sources.h"

namespace pimvesk {

// Days on which a source records bleeding (spotting is no bleeding here):
// one day, or a run from First to Last.
struct BleedingDays {
    int32_t First = 0;
    int32_t Last = 0;
    std::string Where;  // of the first day, for messages
};

// The first day of each period. Bleeding days with at most one day without
// between them belong to one period, as drip counts them: a day's pause in a
// period is no new start, and no 2-day cycle pulls the average down.
std::vector<IncomingStart> PeriodStarts(std::vector<BleedingDays> days);

}  // namespace pimvesk
