#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DateTime.h"

namespace pimvesk {

// Starts closer than this to a recorded one are asked about.
constexpr int64_t kCloseStartDays = 15;

// What makes a start about to be recorded worth a second look. Nothing is
// refused: she is asked, and her answer stands.
struct StartConcerns {
    bool recorded = false;    // the day is a recorded start already
    bool afterToday = false;  // the day has not come yet
    // The recorded start nearest to the day, when it is fewer than
    // kCloseStartDays days away (and not the day itself).
    std::optional<TDateTime> nearStart;
    int64_t daysApart = 0;

    bool Any() const { return recorded || afterToday || nearStart.has_value(); }
};

// `sortedStarts` ascends.
StartConcerns CheckNewStart(const std::vector<TDateTime>& sortedStarts, TDateTime day,
                            TDateTime today);

}  // namespace pimvesk
