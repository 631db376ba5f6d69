#include "model/Reminder.h"

#include <algorithm>

namespace pimvesk {

namespace {

// Whole days kept within +-2^61: a gap between two of them, plus one average,
// stays inside int64 whatever a file claims.
int64_t ClampedDay(TDateTime date) {
    constexpr int64_t kLimit = int64_t{1} << 61;
    return std::clamp(WholeDay(date), -kLimit, kLimit);
}

}  // namespace

std::optional<TDateTime> NextStartOnOrAfter(const std::vector<TDateTime>& sortedStarts,
                                            int32_t averageDays, TDateTime today) {
    if (sortedStarts.empty() || averageDays <= 0) {
        return std::nullopt;
    }
    const int64_t last = ClampedDay(sortedStarts.back());
    const int64_t day = ClampedDay(today);
    if (last >= day) {
        return static_cast<TDateTime>(last);
    }
    const int64_t gap = day - last;
    const int64_t steps = (gap + averageDays - 1) / averageDays;  // rounded up, no loop
    return static_cast<TDateTime>(last + steps * averageDays);
}

std::optional<DueStart> StartDueWithin(const std::vector<TDateTime>& sortedStarts,
                                       int32_t averageDays, TDateTime today, int32_t daysBefore) {
    const std::optional<TDateTime> next = NextStartOnOrAfter(sortedStarts, averageDays, today);
    if (!next) {
        return std::nullopt;
    }
    const int64_t left = ClampedDay(*next) - ClampedDay(today);
    if (left < 0 || left > daysBefore) {
        return std::nullopt;
    }
    return DueStart{*next, static_cast<int32_t>(left)};
}

}  // namespace pimvesk
