/*
 * Gathers what the doctor's sheet shows from the program state. It copies the settings and sorted
 * period starts, then builds the list of months that ends with today's month. Memos for the month
 * shown in the window come from state.Memos, unsaved changes included; the other months are read
 * from their files. The temperature cycles reaching into those months are read in a single pass
 * and split per cycle. Read failures go into `report`.
 */
#include <algorithm>

#include "model/Cycle.h"
#include "report/DoctorSheet.h"
#include "store/BodyStore.h"
#include "store/MemoReading.h"

namespace pimvesk {

namespace {

// Compares the calendar year and month of the date's day.
bool SameMonth(TDateTime date, int64_t year, unsigned month) {
    const CivilDate civil = CivilFromSerial(WholeDay(date));
    return civil.year == year && civil.month == month;
}

// The cycles from the first sheet month on that hold a reading or a sign.
std::vector<SheetCycle> TemperatureCyclesFrom(const VeskState& state, int64_t firstDay,
                                              LoadReport& report) {
    std::vector<SheetCycle> cycles;
    const int32_t today = static_cast<int32_t>(WholeDay(state.Today));
    std::vector<CycleSpan> spans;
    // Keeps the spans, up to today, that end on or after the sheet's first day and are not empty
    // (Start ≤ End).
    for (const CycleSpan& span : CycleSpansOf(SortedStartDays(state), today)) {
        if (span.End >= firstDay && span.Start <= span.End) {
            spans.push_back(span);
        }
    }
    if (spans.empty()) {
        return cycles;
    }
    // One read covers the first kept span's start to the last one's end, and is then split by
    // span. This relies on the spans being in date order.
    const BodyDays days = ReadBodyDaysBetween(state, spans.front().Start, spans.back().End, report);
    for (const CycleSpan& span : spans) {
        SheetCycle cycle;
        // `days` is ordered by day, so lower_bound finds the span's first entry and the loop stops
        // past End.
        for (auto it = days.lower_bound(span.Start); it != days.end() && it->first <= span.End;
             ++it) {
            cycle.days.insert(*it);
        }
        // A cycle with no reading and no sign gets no 基礎体温表.
        if (cycle.days.empty()) {
            continue;
        }
        cycle.evaluation = EvaluateCycle(span, cycle.days);
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

}  // namespace

SheetData CollectSheet(const VeskState& state, int months, LoadReport& report) {
    SheetData data;
    data.today = state.Today;
    data.starts = state.Periods;
    SortDates(data.starts);
    data.averageDays = state.AverageDays;
    data.cycle = state.Cycle();
    data.periodColor = state.PeriodColor;
    data.dangerColor = state.DangerColor;
    data.holidays = state.Extra.Holidays;
    data.holidayColor = state.HolidayColor;
    data.categoryNames = state.CategoryNames;

    // An out-of-range count is clamped to 1 to 120 months, never rejected.
    months = std::clamp(months, kMinSheetMonths, kMaxSheetMonths);
    const CivilDate today = CivilFromSerial(WholeDay(state.Today));
    // Months counted from year 0 so that stepping back crosses years simply.
    const int64_t last = today.year * 12 + (today.month - 1);
    for (int64_t index = last - months + 1; index <= last; ++index) {
        SheetMonth month;
        month.year = index / 12;
        month.month = static_cast<unsigned>(index % 12) + 1;
        if (SameMonth(state.ViewDate, month.year, month.month)) {
            // What she sees in the window, changes not yet saved included.
            for (const TDayMemo& memo : state.Memos) {
                if (SameMonth(memo.Date, month.year, month.month)) {
                    month.memos.push_back(memo);
                }
            }
        } else if (month.year >= 1) {
            month.memos = ReadMonthMemos(state, month.year, month.month, report);
        }
        data.months.push_back(std::move(month));
    }
    // Temperature cycles are collected only when the first month has a year of 1 or later. They
    // start at the serial day of that month's first day.
    if (!data.months.empty() && data.months.front().year >= 1) {
        data.temperatureCycles = TemperatureCyclesFrom(
            state, SerialFromCivil(data.months.front().year, data.months.front().month, 1), report);
    }
    return data;
}

}  // namespace pimvesk
