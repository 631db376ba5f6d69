/*
 * Tells whether the next projected start falls within a reminder window, in whole days from today.
 */
#include "model/Reminder.h"

namespace pimvesk {

std::optional<DueStart> StartDueWithin(const std::vector<TDateTime>& sortedStarts,
                                       int32_t averageDays, TDateTime today, int32_t daysBefore) {
    const std::optional<TDateTime> next = NextStartOnOrAfter(sortedStarts, averageDays, today);
    if (!next) {
        return std::nullopt;
    }
    const int64_t left = WholeDay(*next) - WholeDay(today);
    // With daysBefore 3, a start 3 days away is due and one 4 days away is not.
    if (left < 0 || left > daysBefore) {
        return std::nullopt;
    }
    return DueStart{*next, static_cast<int32_t>(left)};
}

}  // namespace pimvesk
