/*
 * Checks a start day before it is recorded against the ascending recorded starts: whether it is
 * recorded already, whether it lies after today, and whether another start is within
 * kCloseStartDays. One binary search finds the day's place, a second skips starts on that same
 * day, and only the neighbours on either side can be the nearest.
 */
#include "model/StartCheck.h"

#include <algorithm>

namespace pimvesk {

namespace {

// Whole days kept within +-2^61, so that a distance between two never overflows.
int64_t Day(TDateTime date) {
    constexpr int64_t kLimit = int64_t{1} << 61;
    return std::clamp(WholeDay(date), -kLimit, kLimit);
}

}  // namespace

StartConcerns CheckNewStart(const std::vector<TDateTime>& sortedStarts, TDateTime day,
                            TDateTime today) {
    StartConcerns concerns;
    const int64_t wanted = Day(day);
    concerns.afterToday = wanted > Day(today);
    const auto before = [](TDateTime start, int64_t whole) { return Day(start) < whole; };
    // The search compares whole days, so a start at any time of the wanted day counts as that day.
    const auto at = std::lower_bound(sortedStarts.begin(), sortedStarts.end(), wanted, before);
    concerns.recorded = at != sortedStarts.end() && Day(*at) == wanted;
    // The nearest other start: the last one before the day, the first one after it.
    const auto after =
        std::upper_bound(at, sortedStarts.end(), wanted,
                         [](int64_t whole, TDateTime start) { return whole < Day(start); });
    std::optional<TDateTime> nearest;
    int64_t distance = 0;
    const auto consider = [&](TDateTime start) {
        const int64_t apart = Day(start) > wanted ? Day(start) - wanted : wanted - Day(start);
        if (!nearest || apart < distance) {
            nearest = start;
            distance = apart;
        }
    };
    if (at != sortedStarts.begin()) {
        consider(*(at - 1));
    }
    if (after != sortedStarts.end()) {
        consider(*after);
    }
    // A neighbour 14 days away is reported; one 15 days away is not.
    if (nearest && distance < kCloseStartDays) {
        concerns.nearStart = nearest;
        concerns.daysApart = distance;
    }
    return concerns;
}

}  // namespace pimvesk
