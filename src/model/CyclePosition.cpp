/*
 * Builds the calendar page's CyclePosition from the ascending starts. The cycle day comes from
 * CycleDayOn for today. The next start comes from NextStartOnOrAfter, searched from today or, when
 * a later month is shown, from that month's first day, and it is dropped when it falls beyond that
 * month.
 */
#include "model/CyclePosition.h"

#include "model/Cycle.h"

namespace pimvesk {

namespace {

// Counts months in one number so that months of different years compare directly: 2024-05 gives
// 24292.
int64_t MonthIndex(const CivilDate& date) {
    return date.year * 12 + (date.month - 1);
}

}  // namespace

CyclePosition PositionInCycle(const std::vector<TDateTime>& sortedStarts, int32_t averageDays,
                              TDateTime today, TDateTime shown) {
    CyclePosition position;
    position.anyStart = !sortedStarts.empty();
    position.projects = position.anyStart && averageDays > 0;
    position.cycleDay = CycleDayOn(sortedStarts, today);
    const CivilDate shownDate = CivilFromSerial(WholeDay(shown));
    position.shownYear = shownDate.year;
    position.shownMonth = shownDate.month;
    position.laterMonth = MonthIndex(shownDate) > MonthIndex(CivilFromSerial(WholeDay(today)));

    TDateTime from = today;
    if (position.laterMonth) {
        from = static_cast<TDateTime>(SerialFromCivil(shownDate.year, shownDate.month, 1));
    }
    position.nextStart = NextStartOnOrAfter(sortedStarts, averageDays, from);
    if (position.nextStart && position.laterMonth &&
        MonthIndex(CivilFromSerial(WholeDay(*position.nextStart))) != MonthIndex(shownDate)) {
        position.nextStart.reset();  // the first one after the month's start lies beyond it
    }
    if (position.nextStart) {
        // Counted from today, even when the start lies in a later month that is shown.
        position.daysToNext = WholeDay(*position.nextStart) - WholeDay(today);
    }
    return position;
}

}  // namespace pimvesk
